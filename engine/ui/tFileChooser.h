// The file chooser that the open and save commands get from the file system: a dialog over the
// stage ("dFileChooser", scope "tFileChooser") with the folder's list, a name field, Up, OK and
// Cancel. It starts in the caller's folder, or in its nearest parent while that does not exist.
//
// The list, under the folder's own name, shows its sub-folders first (with a trailing "/") and
// then the files that end in the caller's extension, each group sorted by name as a file manager
// does (without regard to case, runs of digits by their value); hidden entries are left out; a
// scroll bar shows when the list is longer than its pane. A click selects a row (a file's name
// goes into the name field), a second click on the same row within half a second opens it: a
// folder is entered, a file chosen. Up and Down move the selection, Enter is OK, Escape is
// Cancel; typing goes to the name field, which has the focus.
//
// OK with a name: a folder's name enters it; '/' and '\' are refused, as is an empty name, each
// with a message in the dialog. For saving, a name without an extension gets the caller's; a
// name that exists already, or differs from an existing file only by case (the file system would
// write over that one), is replaced only after a yes to a question that names the file (in the
// window, Enter yes and Escape no). For
// opening, the file must exist (found also by another case). The chosen path is the folder's
// path and the file's name as it is on disk.
//
// tFileChooser runs the dialog in a loop of its own while the caller waits, as the system's
// dialogs did: the stage is drawn but does not think, and nothing behind the dialog hears the
// input; a request to close the window cancels the dialog and is handed on. Without a stage or
// without the dialog in the cast, or while it runs already, it leaves the question to the
// chooser installed before it. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/bind/tAction.h"
#include "engine/bind/tValue.h"
#include "engine/ui/tDialogHandlerBase.h"
#include "platform/tFileDialogBackend.h"

class tMainStage;
class tVisTextListBox;
class tVisTextListBoxElement;

struct tChooserEntry {
  std::string fName;
  bool fFolder = false;
};

// Folders, then the files with the extension (any when it is empty), as the list shows them.
std::vector<tChooserEntry> gListChooserFolder(const std::string& folder, const std::string& extension);
// The file manager's order: case-insensitive, digit runs by value.
bool gChooserNameLess(const std::string& a, const std::string& b);

class tFileChooserDialog : public tCorvaneDialogHandler {
 public:
  static constexpr uint32_t kDoubleClickMilliseconds = 500;

  tFileChooserDialog(bool forSaving, const std::string& name, const std::string& extension, const std::string& folder);
  ~tFileChooserDialog() override;

  void mAttach(tDialogObj* dialog) override;
  const tString& mGetGroupName() override { return mNameGroup("dFileChooser"); }
  void mAfterLoad(tVisObject* group) override;
  bool mHandleEvent(tEvtRecord& event) override;

  // What OK does with the name field.
  void mAccept();
  void mCancel();
  void mGoUp();
  // Into a folder of the list, or back to where the dialog started.
  void mEnterFolder(const std::string& folder);

  bool mIsDone() const { return fDone; }
  // Run by tFileChooser's loop on that stage: its questions then ask in the window, in a loop of
  // their own; otherwise they go to the system's message box.
  void mSetInOwnLoop(tMainStage* stage) { fOwnLoopStage = stage; }
  // True with the path once a file was chosen; false when cancelled or not done.
  bool mGetResult(std::string& path) const;
  const std::string& mGetFolder() const { return fFolder; }
  const std::vector<tChooserEntry>& mGetEntries() const { return fEntries; }
  // -1 when no row is selected.
  int32_t mGetSelection() const;
  void mSelect(int32_t index);
  tString mGetMessage() const { return fMessage.mGet(); }
  tString mGetName() const { return fName.mGet(); }

 private:
  static uint32_t mOnOk(tFileChooserDialog* dialog, intptr_t, intptr_t);
  static uint32_t mOnCancel(tFileChooserDialog* dialog, intptr_t, intptr_t);
  static uint32_t mOnUp(tFileChooserDialog* dialog, intptr_t, intptr_t);
  void mFill();
  void mOpenEntry(int32_t index);
  void mFinish(const std::string& fileName);
  void mClose();
  void mSay(const char* tag, const std::string& name = std::string());
  bool mAsk(const char* tag, const std::string& name);
  void mScrollToSelection();

  bool fForSaving;
  std::string fExtension;
  std::string fFolder;
  std::vector<tChooserEntry> fEntries;
  // The elements outlive the list, which forgets them when it goes.
  std::vector<std::unique_ptr<tVisTextListBoxElement>> fElements;
  std::unique_ptr<tVisTextListBox> fList;
  tValueI<tString> fTitle, fFolderText, fMessage, fName;
  tAction<tFileChooserDialog> fOk, fCancelAction, fUp;
  bool fDone = false;
  bool fChosen = false;
  std::string fResult;
  int32_t fLastClicked = -1;
  uint32_t fLastClickTicks = 0;
  tMainStage* fOwnLoopStage = nullptr;
};

class tFileChooser : public tFileDialogBackend {
 public:
  // The chooser asked when the dialog cannot be shown.
  explicit tFileChooser(tFileDialogBackend* fallback) : fFallback(fallback) {}

  bool mChoose(bool forSaving, const std::string& name, const std::string& extension, const std::string& folder,
               std::string& chosen) override;

 private:
  tFileDialogBackend* fFallback;
  bool fRunning = false;
};

// The file system's chooser from now on (the one before it stays the fallback); and back.
void gInstallFileChooser();
void gRemoveFileChooser();
