// The game's sound and voice numbers: indices into the sound table of the cast's sound names
// (game/app/tPairlockSounds.h), named once for every game that plays them: the tile board and the
// mah-jongg engine through their stage hooks, the play screens and the stage directly. A number
// names one cast sound for good; the comment gives that sound's cast name.
#pragma once

#include <cstdint>

enum eSoundIndex : int32_t {
  kSoundTileClick = 0,         // "VARS01": a click accepted, a first tile selected, a pair made
  kSoundRefused = 1,           // "VARS02": a click refused
  kSoundShowMove = 2,          // "VARS15": the arcade shows a move, the show-all-moves mode starts
  kSoundShowMovesOff = 3,      // "VARS16": the show-all-moves mode ends
  kSoundPairRemoved = 4,       // "VARS16": a pair leaves without its animation
  kSoundNewGame = 6,           // "VARS21": a new game or a reshuffle
  kSoundEndCue = 5,            // an end-of-game question opens
  kSoundTileSelect = 7,        // "VARS26": the keyboard moves the tile selection
  kSoundRVWin = 12,            // "VARS18": a Ravelstone result the viewer won
  kSoundRVLoss = 13,           // "VARS19": a Ravelstone result the viewer lost
  kSoundTakeBack = 15,         // "VARS25": a move taken back, a bonus-round swap
  kSoundMJDiscard = 37,        // "VARSG38": a mah-jongg discard
  kSoundMJMeld = 38,           // "VARSG38": a mah-jongg set laid down, a replacement drawn
  kSoundMJDoraDiscard = 40,    // "VARS13": a discard of a dora tile
  kSoundMJPivot = 41,          // "VARSPIVOT": the American seats pivot
  kSoundPowerFacedownB = 337,  // "VARSDPFDNB": the face-down power ends
  kSoundPowerReverseB = 338,   // "VARSDPREVB": the reverse power ends; queued once only while it already waits last
  kSoundArcadeAlarm = 346,     // "VARSARCALARM2"
  kSoundTitlePopup = 363,      // "VARSTitleScn"
  kSoundWindChange = 364,      // "VARSWindshift"
  kSoundMJCharleston = 366,    // "VARSCharleston": tiles passed in a Charleston
  kSoundPreviewVoice = 42,     // "VARSE10": the sound options' sample of the voices (a mah-jongg callout)
};

// Voices, from the same table: they play when voices are on.
enum eVoiceIndex : int32_t {
  kVoiceKidsFirstTile = 16,       // "VARSK43": a first tile selected on a nearly full board
  kVoiceKidsIsAMatch = 17,        // "VARSK49"
  kVoiceKidsBlocked = 19,         // "VARSK45": a blocked tile pressed
  kVoiceKidsBlockedHint = 20,     // "VARSK47"
  kVoiceKidsWelcome = 23,         // "VARSK42": a kids' game starts
  kVoiceKidsGuideToTiles = 28,    // the kids' game opens the guide to tiles
  kVoiceKidsGuideToLayouts = 29,  // the kids' game opens the guide to layouts
  kVoiceKidsGoodStart = 25,       // "VARSK46": the first pair of a full board
  kVoiceKidsNoMatch = 26,         // "VARSK48"
  kVoiceKidsAttaBoy = 27,         // "VARSK52"
  kVoiceKidsNoGiveUp = 30,        // "VARSK50"
  kVoiceKidsFindMatch = 31,       // "VARSK51": a kids' game shows a match
  kVoicePlayerOneTurn = 32,       // "VARSG03": player one's turn, a two-player game starts
  kVoicePlayerTwoTurn = 33,       // "VARSG04": player two's turn
  kVoiceMJTileNameFirst = 174,    // "VARSE001A": the spoken tile names, from here 4 x kind + seat
  kVoiceKidsTwoPlayer = 356,      // "VARSKS2PG": the kids' two-player game is chosen
  kVoiceKidsNoMoreMoves = 21,     // a kids' game has no pair left
  kVoiceKidsReward = 22,          // the reward of a won kids' game
  kVoiceKidsCancel = 362,         // the kids' two-player set-up is left
};
