/*
 * Edits the music, sound and voice settings, with a tune list sized from the disc. fCurrent is the
 * working copy: mAfterLoad loads it and pushes it to the controls, mIdle then reads them back, and
 * fSaved keeps the opening state for Cancel. Some changes take effect before OK: a list choice
 * saves all settings and a slider move applies the volumes, so mCancel has to write the old ones
 * back. A tune is stored as a number that can differ from its list entry, and mEntryOfTune and
 * mTuneOfEntry convert between them.
 */
#include "game/app/tSoundOptionsDialog.h"

#include <algorithm>

#include "engine/sound/tCDControl.h"
#include "engine/text/tStringTags.h"
#include "engine/ui/tDialogObj.h"
#include "engine/ui/tToolkitEvents.h"
#include "game/app/tInstallLocations.h"
#include "game/app/tMyStage.h"
#include "game/app/tPairlockMusic.h"
#include "game/app/tPairlockSounds.h"
#include "game/app/tPrefKeys.h"
#include "game/app/tStageObjects.h"
#include "game/common/tSoundIds.h"
#include "game/play/tPlayManager.h"

namespace {

// The switches' keys, in the record's order.
constexpr const tPrefKey* kSwitchKeys[tSoundSettings::kSwitches] = {
    &kPrefMusicTitleScreen, &kPrefMusicEndOfGame, &kPrefMusic,  &kPrefKidsMusic,
    &kPrefSounds,           &kPrefKidsSounds,     &kPrefVoices, &kPrefKidsVoices};
constexpr int32_t kHighestTune = 100;
// The game disc's music starts at its fourth track.
constexpr int32_t kDataVolumeTracks = 4, kDataVolumeShift = 3;

tCDControlPart* gDisc() { return tPart::mFindPart<tCDControlPart>(); }

tString gTuneText(const char* tag) { return gTextForStringId(gGetStringId(tag)); }

int32_t gPrefOrDefault(const tPrefKey& key) { return gMainPrefs.mIsOpen() ? gGetPref(key) : gPrefDefault(key); }

}  // namespace

// --- The settings

tSoundSettings::tSoundSettings() { mLoad(); }

void tSoundSettings::mSetDefaults() {
  for (uint8_t& on : fSwitches) on = 1;
  fTune = kTuneCycle;
}

void tSoundSettings::mLoad() {
  for (int32_t i = 0; i < kSwitches; ++i) fSwitches[i] = gPrefOrDefault(*kSwitchKeys[i]) != 0 ? 1 : 0;
  fTune = gPrefOrDefault(kPrefTune);
  // The music volume does not come from a preference here, unlike the sound volume, which is
  // clamped to its slider's range.
  fMusicVolume = gGetMusicVolume();
  fSoundVolume = uint32_t(std::clamp(gPrefOrDefault(kPrefSoundVolume), 0, 127));
}

void tSoundSettings::mSave() const {
  // Capped before the cast to a byte, where 256 would become 0. The disc gets its volume even when
  // the preferences are closed.
  if (tCDControlPart* disc = gDisc()) disc->mSetVolume(uint8_t(std::min<uint32_t>(fMusicVolume, 255)));
  if (!gMainPrefs.mIsOpen()) return;
  for (int32_t i = 0; i < kSwitches; ++i) gSetPref(*kSwitchKeys[i], fSwitches[i]);
  gSetPref(kPrefTune, fTune);
  gSetPref(kPrefSoundVolume, int32_t(fSoundVolume));
}

// --- The dialog

const char* const tSoundOptionsDialog::kSwitchGroups[tSoundSettings::kSwitches] = {
    "gMusicTitle", "gMusicEnd", "gMusic", "gMusicKids", "gSounds", "gSoundsKids", "gVoices", "gVoicesKids"};

int32_t tSoundOptionsDialog::mTuneCount(uint32_t tracks, bool dataVolume) {
  // With a data volume, 12 tracks give 8 tunes; 3 tracks give -1, which the clamp turns into none.
  const int32_t count = int32_t(tracks) - (dataVolume ? kDataVolumeTracks : 0);
  return std::clamp(count, 0, kHighestTune);
}

int32_t tSoundOptionsDialog::mEntryOfTune(int32_t tune, bool dataVolume) {
  if (tune == tSoundSettings::kTuneCycle || tune == 0 || tune < -2 || tune > kHighestTune) return 0;
  // With a data volume, tune 4 is entry 1 and mTuneOfEntry turns 1 back into 4. Tune 2 would give
  // -1 and falls to entry 0, the cycle.
  return std::max(0, dataVolume ? tune - kDataVolumeShift : tune);
}

int32_t tSoundOptionsDialog::mTuneOfEntry(int32_t entry, bool dataVolume) {
  if (entry <= 0) return tSoundSettings::kTuneCycle;
  return dataVolume ? entry + kDataVolumeShift : entry;
}

tSoundOptionsDialog::tSoundOptionsDialog() { mSetWantsIdle(true); }

void tSoundOptionsDialog::mAttach(tDialogObj* dialog) {
  tCorvaneDialogHandler::mAttach(dialog);
  const bool data = gIsDataVolumePresent();
  tCDControlPart* disc = gDisc();
  fTunes.clear();
  fTunes.push_back(gTuneText("tTuneCycle"));
  const int32_t tunes = mTuneCount(disc != nullptr ? disc->mGetTrackCount() : 0, data);
  for (int32_t n = 1; n <= tunes; ++n) fTunes.push_back(gTuneText("tTune") + tString::mFormatNumber(n, 1));
  // The stored tune may lie beyond the tracks of the present disc, so the entry is held to the
  // last one. The cycle entry is always there, so the list is never empty.
  const auto entry = uint32_t(std::min<int32_t>(mEntryOfTune(fCurrent.fTune, data), int32_t(fTunes.size()) - 1));
  fTuneList.mSet(entry, 8, kTuneListId, &fTunes);
  fSoundVolume.mSetMaximum(127);
  fSoundVolume.mSetMinimum(0);
  fSoundVolume.mSet(float(fCurrent.fSoundVolume));
  fMusicVolume.mSetMaximum(255);
  fMusicVolume.mSetMinimum(0);
  fMusicVolume.mSet(float(fCurrent.fMusicVolume));

  fOk.mSet(&mOn<&tSoundOptionsDialog::mOk>, this);
  fCancel.mSet(&mOn<&tSoundOptionsDialog::mCancel>, this);
  fDefaults.mSet(&mOn<&tSoundOptionsDialog::mDefaults>, this);
  fPreviewMusic.mSet(&mOn<&tSoundOptionsDialog::mPreviewMusic>, this);
  fStopMusicPreview.mSet(&mOn<&tSoundOptionsDialog::mStopMusicPreview>, this);
  fPreviewSounds.mSet(&tSoundOptionsDialog::mOnPreviewSounds, this);
  fPreviewVoices.mSet(&tSoundOptionsDialog::mOnPreviewVoices, this);
  mPublishScope("tSoundOptions");
  mPublish(fOk, "mOk");
  mPublish(fCancel, "mCancel");
  mPublish(fDefaults, "mDefaults");
  mPublish(fPreviewMusic, "mPreviewMusic");
  mPublish(fStopMusicPreview, "mStopMusicPrev");
  mPublish(fPreviewSounds, "mPreviewSounds");
  mPublish(fPreviewVoices, "mPreviewVoices");
  mPublish(fTuneList, "mTuneDropList");
  mPublish(fSoundVolume, "mSoundVolSlider");
  mPublish(fMusicVolume, "mMusicVolSlider");
}

void tSoundOptionsDialog::mAfterLoad(tVisObject* group) {
  mCentreOnStage(group);
  fCurrent.mLoad();
  mPushToControls();
  // Taken after the push, which ends by reading the controls, so it holds the values as the
  // controls return them.
  fSaved = fCurrent;
  tCDControlPart* disc = gDisc();
  // 0 stands for no tune playing. Music already running is taken to be the stored tune, which lets
  // mOk leave it alone.
  fTunePlaying = disc != nullptr && disc->mIsPlaying() ? fCurrent.fTune : 0;
  // Until this is set mIdle does not read the controls, which would otherwise overwrite the
  // settings with values not yet pushed.
  fSetUp = true;
  fPause.mHold();
}

void tSoundOptionsDialog::mPushToControls() {
  for (int32_t i = 0; i < tSoundSettings::kSwitches; ++i)
    mSetButtonValue(tString("bCheckbox"), tString(kSwitchGroups[i]), fCurrent.fSwitches[i]);
  const int32_t entry = mEntryOfTune(fCurrent.fTune, gIsDataVolumePresent());
  fTuneList.mSetSelection(uint32_t(std::min<int32_t>(entry, int32_t(fTunes.size()) - 1)));
  fMusicVolume.mSet(float(fCurrent.fMusicVolume));
  fSoundVolume.mSet(float(fCurrent.fSoundVolume));
  mReadControls();
}

void tSoundOptionsDialog::mReadControls() {
  for (int32_t i = 0; i < tSoundSettings::kSwitches; ++i) {
    const int32_t value = mGetButtonValue(tString("bCheckbox"), tString(kSwitchGroups[i]));
    // A negative value leaves the switch as it was loaded.
    if (value >= 0) fCurrent.fSwitches[i] = value != 0 ? 1 : 0;
  }
  fCurrent.fMusicVolume = uint32_t(fMusicVolume.mGet());
  fCurrent.fSoundVolume = uint32_t(fSoundVolume.mGet());
}

void tSoundOptionsDialog::mIdle() {
  if (fSetUp) mReadControls();
  tCorvaneDialogHandler::mIdle();
}

void tSoundOptionsDialog::mApplyVolumes() {
  fCurrent.fMusicVolume = uint32_t(fMusicVolume.mGet());
  fCurrent.fSoundVolume = uint32_t(fSoundVolume.mGet());
  if (tCDControlPart* disc = gDisc()) disc->mSetVolume(uint8_t(fCurrent.fMusicVolume));
  if (gMainPrefs.mIsOpen()) gSetPref(kPrefSoundVolume, int32_t(fCurrent.fSoundVolume));
}

void tSoundOptionsDialog::mOk() {
  mReadControls();
  fCurrent.mSave();
  // Asked after mSave, so that the switch just stored can count. A tune that is already playing is
  // not restarted.
  if (!gGameOptionOrPref(tTileGameUIManager::kOptionMusic, kPrefMusic)) {
    gStopMusic();
  } else if (fTunePlaying != fCurrent.fTune) {
    gPlayMusic(fCurrent.fTune);
  }
  if (tDialogObj* dialog = mGetDialog()) {
    dialog->mClose();
    dialog->mRemoveHandler();
  }
}

void tSoundOptionsDialog::mCancel() {
  fCurrent = fSaved;
  mPushToControls();
  // The push ended by reading the controls back into fCurrent, so the saved record is copied once
  // more. If a preview changed the tune, mOk then returns to the saved one.
  fCurrent = fSaved;
  if (tCDControlPart* disc = gDisc()) disc->mSetVolume(uint8_t(fSaved.fMusicVolume));
  // The controls now show the saved settings: OK writes them back.
  mOk();
}

void tSoundOptionsDialog::mDefaults() {
  // Resets the switches and the tune; the volumes stay, and nothing is stored yet.
  fCurrent.mSetDefaults();
  mPushToControls();
}

void tSoundOptionsDialog::mPreviewMusic() {
  const bool kids = gPlayManager != nullptr && gPlayManager->fKidsGame != 0;
  // Switches the music preference on for the preview; Cancel writes the saved switch back through
  // mOk.
  if (gMainPrefs.mIsOpen()) gSetPref(kids ? kPrefKidsMusic : kPrefMusic, 1);
  gStopMusic();
  gPlayMusic(fCurrent.fTune == tSoundSettings::kTuneCycle ? kTunePlayersChoice : fCurrent.fTune);
  // Keeps the setting, not the substitute played for the cycle, because mOk compares it with
  // fCurrent.fTune.
  fTunePlaying = fCurrent.fTune;
}

void tSoundOptionsDialog::mStopMusicPreview() {
  gStopMusic();
  fTunePlaying = 0;
}

uint32_t tSoundOptionsDialog::mOnPreviewSounds(tSoundOptionsDialog*, intptr_t, intptr_t) {
  gPlaySound(kSoundTileClick, 1);
  return 0;
}

uint32_t tSoundOptionsDialog::mOnPreviewVoices(tSoundOptionsDialog*, intptr_t, intptr_t) {
  gPlaySound(kSoundPreviewVoice, 1);
  return 0;
}

bool tSoundOptionsDialog::mHandleEvent(tEvtRecord& event) {
  if (tCorvaneDialogHandler::mHandleEvent(event)) return true;
  if (event.fType == kEvtKey) {
    const intptr_t key = tKeyEvent::mFrom(event).fKey & 0xFF;
    if (key == kKeyEnter) mOk();
    if (key == kKeyEscape) mCancel();
    return true;
  }
  if (tListChosenEvent::mIs(event)) {
    const tListChosenEvent chosen = tListChosenEvent::mFrom(event);
    // An index outside the list changes no tune, yet the event is still used and the settings are
    // saved.
    if (chosen.fListId == kTuneListId && chosen.fIndex >= 0 && size_t(chosen.fIndex) < fTunes.size()) {
      fTuneList.mSetSelection(uint32_t(chosen.fIndex));
      fCurrent.fTune = mTuneOfEntry(chosen.fIndex, gIsDataVolumePresent());
    }
    mReadControls();
    fCurrent.mSave();
    return true;
  }
  if (tDragBarSetEvent::mIs(event)) {
    mApplyVolumes();
    return true;
  }
  return false;
}
