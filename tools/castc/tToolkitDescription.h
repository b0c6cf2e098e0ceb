// The toolkit's lines of the cast description: script records, groups and radio groups, buttons
// and static texts, each written through the engine's own asset class.
//
//   script NAME [vars=V:T,...] [header=N] [code=HEX] [connectors=C:OFFSET,...]
//   script NAME asm=PATH           a script record (not an asset) for later controls and groups,
//                                  given field by field or assembled from a source file
//                                  (tools/scriptasm); an asset that takes a script of an older
//                                  version than 0x99 is written in that version
//   group NAME [OPTION...] MEMBER@X,Y ...       a group (3) of earlier assets of the same file
//   radiogroup NAME [OPTION...] MEMBER@X,Y ...  a radio group (17) bound by connection=
//   pushbutton NAME [OPTION...]                 a push button (8) with sprites per state
//   pushrect NAME W H [OPTION...]               a push area (18) of W by H
//   textbutton NAME W H [OPTION...]             a framed text button (23)
//   valuebutton NAME [OPTION...]                a value button (10) stepping 0 to highest=
//   statictext NAME W H [OPTION...]             a static text (21) of W by H
//   textedit NAME W H [OPTION...]               a text entry (9) of W by H, bound by connection=
//                                               (class=IntTextEdit for digits), at most
//                                               maxlength= units (0: no limit)
//   browser NAME W H [page=NAME] [flags=N]      a help browser (12) of W by H showing the page
//
// Options (KEY=VALUE, no spaces; numbers decimal or 0x hexadecimal):
//   script=NAME          the script record of a control or group
//   flags=N              the option word (bit 7: the button hit-tests by its bounds)
//   class=NAME           the registered class that makes the object instead of the type code
//   target=NAME          a button's target: a dotted connection name, an asset name, or a file
//   targetid=N           a button's target asset id
//   label=TAG font=WORD colours=C0,C1,C2 stringid=N
//                        the text style: a string tag, its style word, three colour words
//   normal=S,... disabled=S,... hilite=S,...
//                        sprite lists indexed by value (earlier sprites of the file, 0 for none)
//   highest=N            a value button's highest value (1 unless given)
//   colortable=W,...     a text button's or text entry's 12 state colours (rows normal, pressed, disabled,
//                        hilite; columns face, light, dark); unset entries take the defaults
//   connection=NAME      a radio group's or a text entry's binding
//   page=NAME            a browser's first page (flags= bit 0: draw only lines inside its scroll box)
// A script's variables are NAME:TYPE (7 a string, else an integer); its code is the bytecode in
// hexadecimal; its connectors are notification names with their entry offsets.
#pragma once

#include <map>
#include <sstream>
#include <string>

#include "engine/castformat/tCastRecords.h"
#include "engine/castformat/tCastWriter.h"

class tToolkitDescription {
 public:
  // Paths of the lines are relative to `sourceFolder`.
  explicit tToolkitDescription(std::string sourceFolder) : fSourceFolder(std::move(sourceFolder)) {}

  // True when the command is one of the toolkit's; `why` is set when its line is malformed.
  bool mHandles(const std::string& command) const;
  bool mBuild(const std::string& command, const std::string& name, std::istringstream& words, tCastWriter& writer,
              std::string& why);

 private:
  struct tScript {
    tScriptData fRecord;
    int32_t fVersion = 0x99;
  };
  std::string fSourceFolder;
  std::map<std::string, tScript> fScripts;
};
