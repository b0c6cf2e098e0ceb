// What the disc-audio part needs of a music device: a numbered list of tracks that can be
// played from the start of one track to the start of another (or to the end), with a notice
// when the play ends, and a volume fader with a range.
//
// There is no disc here: the program's device plays music files from the data tree, and tests
// use a fake. Every command answers 0 on success or an error code.
#pragma once

#include <cstdint>

enum eDiscNotify : uint32_t {
  kDiscNotifySuccessful = 1,
  kDiscNotifySuperseded = 2,
  kDiscNotifyAborted = 4,
  kDiscNotifyFailure = 8,
};

class tDiscDevice {
 public:
  virtual ~tDiscDevice() = default;
  virtual uint32_t mOpen() = 0;
  virtual uint32_t mClose() = 0;
  // Plays from the start of track `from` to the start of track `to`, or to the end when !hasTo.
  virtual uint32_t mPlay(uint32_t from, uint32_t to, bool hasTo) = 0;
  virtual uint32_t mStop() = 0;
  virtual uint32_t mPause() = 0;
  virtual uint32_t mResume() = 0;
  virtual uint32_t mTrackCount(uint32_t& count) = 0;
  virtual uint32_t mIsAudioTrack(uint32_t track, bool& audio) = 0;

  // The volume fader; false when the device has none.
  virtual bool mHasFader() = 0;
  virtual bool mGetFader(uint32_t& value, uint32_t& minimum, uint32_t& maximum) = 0;
  virtual bool mSetFader(uint32_t value) = 0;

  // Called once per idle pass of the window while the disc-audio part is in use.
  virtual void mPoll() {}

  // The flags of an end-of-play notice as they stand once the device has judged the notice's
  // `tag` (the word it sent the notice with): a device may read a notice of a play it has since
  // replaced as superseded.
  virtual uint32_t mNoticeFlags(uint32_t flags, uint32_t /*tag*/) const { return flags; }
};
