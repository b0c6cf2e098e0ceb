// The open and save file choosers as the engine's file-system part uses them.
//
// The chooser is given a suggested file name, an extension filter (without the dot; empty for
// all files) and a starting folder (UTF-8, may be empty), and answers the full path the user
// picked, or nothing when the user cancelled. Until the UI toolkit installs its own chooser the
// headless one answers from a script, and cancels when the script is empty.
#pragma once

#include <string>

class tFileDialogBackend {
 public:
  virtual ~tFileDialogBackend() = default;
  // True with the chosen path in `chosen`; false when cancelled.
  virtual bool mChoose(bool forSaving, const std::string& name, const std::string& extension, const std::string& folder,
                       std::string& chosen) = 0;
};

tFileDialogBackend& gFileDialogBackend();
// Installs a chooser (the UI toolkit's, or a test's); null puts the headless one back.
void gSetFileDialogBackend(tFileDialogBackend* backend);
