/*
 * Both saves push the caller's replace through one helper that turns an unset replace, a false
 * answer or either caught error into plain false. Only then do they differ: the card save also
 * updates the card's flags.
 */
#include "mahjong/cardedit/tMJCardEditorSave.h"

#include "engine/foundation/tDebug.h"
#include "engine/foundation/tJ8EngineErr.h"

namespace {

bool gReplace(const std::vector<uint8_t>& bytes, const tMJCardReplace& replace) {
  if (!replace) return false;
  try {
    return replace(bytes.data(), bytes.size());
  } catch (const tDataError& error) {
    if (gDebugQuiet == 0) gDebugReport("card editor: writing failed: %s\n", error.what());
  } catch (const tJ8EngineErr& error) {
    if (gDebugQuiet == 0) gDebugReport("card editor: writing failed: %s\n", error.what());
  }
  return false;
}

}  // namespace

bool gSaveCardFile(tMJCardEditorCard& card, const std::vector<uint8_t>& bytes, const tMJCardReplace& replace,
                   std::string& failureTag) {
  if (!gReplace(bytes, replace)) {
    failureTag = kCardWriteFailedTag;
    return false;
  }
  // Reached only after a successful write, so a failed first save leaves fHasFile as it was.
  card.fCardChanged = false;
  card.fHasFile = true;
  return true;
}

bool gSaveCardPage(const std::vector<uint8_t>& bytes, const tMJCardReplace& replace, std::string& failureTag) {
  if (gReplace(bytes, replace)) return true;
  failureTag = kCardWriteFailedTag;
  return false;
}
