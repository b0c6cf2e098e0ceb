// Preference files: tPrefsClass (one open file in memory), tPreferences (the handle game code
// keeps) and tgPrefsPart (the service that opens, shares and closes the files).
//
// A file is read whole when it is opened and written whole when it is closed with saving, or when
// the service stops; in between every access is in memory (tPrefsStore). Opening a file that is
// already open answers the same object; one close invalidates every handle to it. Writing goes to
// "<name>.tmp" beside the file, which is flushed and then renamed over the file, so a failed
// write leaves the old file as it was. A damaged file loses only its damaged records, and before it
// is first rewritten it is kept whole as "<name>.bak" beside it; readers never throw. Failures of the service are
// thrown constant texts. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/foundation/tFSHandles.h"
#include "engine/foundation/tPart.h"
#include "engine/foundation/tPrefsStore.h"

extern const char* const kPrefsInvalidHandle;
extern const char* const kPrefsNotOpen;

class tPrefsClass : public tPrefsStore {
 public:
  static constexpr uint32_t kFileType = 0x50524546;  // 'PREF'

  explicit tPrefsClass(tPath path);  // reads the file
  ~tPrefsClass() override;           // writes it while the path is valid

  tPath mGetPath() const { return fPath; }
  void mInvalidatePath() { fPath.mInvalidate(); }

  // Writes the store to the file now; false, with a debug line, when the old file was kept.
  bool mWrite();

 private:
  tPath fPath;
  bool fWritable = true;              // false after a failed read, so the file is never replaced by less
  std::vector<uint8_t> fDamagedFile;  // the file as read, while it had damaged records and is not yet backed up
};

class tPreferences {
 public:
  tPreferences() = default;
  explicit tPreferences(tPrefsClass* prefs) : fPrefs(prefs) {}

  void mSetInt(const tString& key, int32_t value) const;
  int32_t mGetInt(const tString& key, int32_t defaultValue) const;
  tString mSetString(const tString& key, const tString& value) const;       // a wide record
  tString mSetPlainString(const tString& key, const tString& value) const;  // a narrow record
  tString mGetString(const tString& key, const tString& defaultValue) const;
  tString mGetStringItem(const tString& key, const tString& defaultValue) const;
  tPath mGetPath() const;
  bool mIsOpen() const;

  tPrefsClass* mGetObject() const { return fPrefs; }
  bool operator==(const tPreferences& other) const { return fPrefs == other.fPrefs; }

 private:
  tPrefsClass& mChecked() const;
  tPrefsClass* fPrefs = nullptr;
};

class tgPrefsPart : public tPart {
 public:
  tgPrefsPart();
  ~tgPrefsPart() override;

  bool mIsAvailable() override { return true; }
  bool mCanStartNow() override { return true; }
  void mStart() override;
  void mStop() override;  // writes every file still open

  // An invalid path opens the default file "Prefs".
  tPreferences mOpenPrefs(tPath path);
  tPath mGetDefaultPrefsPath();
  void mSaveAndClosePrefs(tPreferences prefs);
  void mClosePrefs(tPreferences prefs);
  bool mIsOpen(const tPreferences& prefs) const;

 private:
  struct tOpenFile {
    tPath fPath;
    std::unique_ptr<tPrefsClass> fPrefs;
    int32_t fCount = 1;
  };

  tFileSession& mSession();
  void mClose(const tPreferences& prefs, bool save);

  std::unique_ptr<tFileSession> fFileSession;
  std::vector<tOpenFile> fOpenFiles;  // newest first
};

tgPrefsPart* gGetPrefsPart();  // throws tPart::tPartBindingException when it is not started
