// The sound options: tSoundSettings is the record of every sound setting (the music, sounds and
// voices of the grown-up and the kids' games, the title and end-of-game music, the tune, and the
// music and sound volumes) with its load from the preferences and the disc-audio part and its
// save back to them. tSoundOptionsDialog ("dSoundOptions") shows it: eight check boxes, the tune
// list, the two volume sliders, samples of the music, the sounds and the voices, Defaults, OK and
// Cancel.
//
// Every switch and tune change is saved at once, the volumes as a slider moves; Cancel puts back
// the settings of the dialog's opening and saves them again. The dialog pauses a timed game while
// it is open. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/bind/tAction.h"
#include "engine/bind/tValue.h"
#include "engine/ui/tDialogHandlerBase.h"
#include "engine/ui/tDialogPause.h"

struct tSoundSettings {
  static constexpr int32_t kSwitches = 8;
  // The cycle through the disc's tracks.
  static constexpr int32_t kTuneCycle = -2;

  // The defaults, then the preferences.
  tSoundSettings();

  // The switches on and the cycle; the volumes stay.
  void mSetDefaults();
  // Every field from its preference (the music volume from the disc-audio part).
  void mLoad();
  // The music volume to the disc-audio part, then every field to its preference.
  void mSave() const;

  // The title-screen and end-of-game music, then music, sounds and voices each of the grown-up
  // and the kids' games.
  uint8_t fSwitches[kSwitches] = {1, 1, 1, 1, 1, 1, 1, 1};
  int32_t fTune = kTuneCycle;
  uint32_t fMusicVolume = 0;  // 0 to 255
  uint32_t fSoundVolume = 0;  // 0 to 127
};

class tSoundOptionsDialog : public tCorvaneDialogHandler {
 public:
  // The tune list's notice id, which its choice events carry.
  static constexpr uint32_t kTuneListId = 23024;
  // The check-box groups of the switches, in the record's order.
  static const char* const kSwitchGroups[tSoundSettings::kSwitches];

  // The tunes the list offers for a disc of `tracks` tracks (the game disc's music starts at
  // track 4), the list entry of a tune, and the tune of an entry.
  static int32_t mTuneCount(uint32_t tracks, bool dataVolume);
  static int32_t mEntryOfTune(int32_t tune, bool dataVolume);
  static int32_t mTuneOfEntry(int32_t entry, bool dataVolume);

  tSoundOptionsDialog();

  void mAttach(tDialogObj* dialog) override;
  const tString& mGetGroupName() override { return mNameGroup("dSoundOptions"); }
  // Centres the dialog, shows the settings in force, keeps them for Cancel and pauses the game.
  void mAfterLoad(tVisObject* group) override;
  // Reads the controls every frame.
  void mIdle() override;
  bool mHandleEvent(tEvtRecord& event) override;

  void mOk();
  void mCancel();
  void mDefaults();
  void mPreviewMusic();
  void mStopMusicPreview();

  const tSoundSettings& mCurrent() const { return fCurrent; }
  const std::vector<tString>& mTunes() const { return fTunes; }
  const tDropListData& mTuneList() const { return fTuneList; }
  tMinMaxFloat& mMusicVolumeValue() { return fMusicVolume; }
  tMinMaxFloat& mSoundVolumeValue() { return fSoundVolume; }
  int32_t mTunePlaying() const { return fTunePlaying; }

 private:
  template <void (tSoundOptionsDialog::*kMember)()>
  static uint32_t mOn(tSoundOptionsDialog* dialog, intptr_t, intptr_t) {
    (dialog->*kMember)();
    return 0;
  }
  static uint32_t mOnPreviewSounds(tSoundOptionsDialog* dialog, intptr_t, intptr_t);
  static uint32_t mOnPreviewVoices(tSoundOptionsDialog* dialog, intptr_t, intptr_t);
  void mPushToControls();
  void mReadControls();
  // The volumes from the sliders: the music's to the disc-audio part, the sounds' to its preference.
  void mApplyVolumes();

  tAction<tSoundOptionsDialog> fOk, fCancel, fDefaults, fPreviewMusic, fStopMusicPreview, fPreviewSounds,
      fPreviewVoices;
  tDropListData fTuneList;
  std::vector<tString> fTunes;
  tMinMaxFloat fMusicVolume, fSoundVolume;
  tSoundSettings fCurrent, fSaved;
  int32_t fTunePlaying = 0;
  bool fSetUp = false;
  tDialogPauseHold fPause;
};
