/*
 * Lets the user pick a file or folder path inside the application's window while the caller waits.
 * Buttons, keys and row clicks lead to mAccept, mOpenEntry, mCancel or mGoUp; these either refill
 * the list through mEnterFolder and mFill, or set fDone through mClose, which ends the modal loop.
 * fEntries, fElements and the keys of the list's elements share one index, so mFill rebuilds them
 * together. mChoose sets the game's events aside before the dialog opens, reads the answer before
 * it disposes of the layer, and posts the events again afterwards.
 */
#include "engine/ui/tFileChooser.h"

#include <algorithm>
#include <cctype>

#include "engine/cast/tCastMgr.h"
#include "engine/foundation/tClock.h"
#include "engine/foundation/tEvtMgr.h"
#include "engine/foundation/tMessageBox.h"
#include "engine/shell/tAppShell.h"
#include "engine/shell/tMainStage.h"
#include "engine/text/tStringTags.h"
#include "engine/ui/tDialogObj.h"
#include "engine/ui/tModalLoop.h"
#include "engine/ui/tTextEdit.h"
#include "engine/ui/tTextListBox.h"
#include "engine/ui/tYesNoDialog.h"
#include "platform/tTerminationSignals.h"
#include "platform/tFileSystemBackend.h"
#include "platform/tKeys.h"
#include "platform/tWindowBackend.h"

namespace {

// Works byte by byte; in the "C" locale only A to Z change, and the bytes of other UTF-8
// characters stay as they are. The cast to uint8_t is needed because std::tolower is undefined for
// negative char values.
std::string gLower(std::string text) {
  for (char& c : text) c = char(std::tolower(uint8_t(c)));
  return text;
}

bool gSameNoCase(const std::string& a, const std::string& b) { return gLower(a) == gLower(b); }

// A folder that already ends in "/" gets no second one: "/" and "a" give "/a".
std::string gJoin(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// "/a/b/" gives "/a", and "/a" gives "/". The root and a path without a slash come back unchanged;
// the constructor's loop relies on that to end.
std::string gParent(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  const size_t slash = folder.rfind('/');
  if (slash == std::string::npos) return folder;
  return slash == 0 ? "/" : folder.substr(0, slash);
}

// Only the first "^1" is replaced by the name. A text without the mark is returned whole and the
// name is dropped.
tString gTagText(const char* tag, const std::string& name) {
  std::string text = gTextForStringId(gGetStringId(tag)).mToUTF8();
  const size_t at = text.find("^1");
  if (at == std::string::npos) return tString::mFromUTF8(text);
  return tString::mFromUTF8(text.substr(0, at) + name + text.substr(at + 2));
}

}  // namespace

// Walks both names at once, with a digit run as one unit. "file9" comes before "file10" because
// its run is shorter. "a007" and "a7" tie by value, so the plain comparison at the end decides and
// puts "a007" first.
bool gChooserNameLess(const std::string& a, const std::string& b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (std::isdigit(uint8_t(a[i])) && std::isdigit(uint8_t(b[j]))) {
      size_t ei = i, ej = j;
      while (ei < a.size() && std::isdigit(uint8_t(a[ei]))) ++ei;
      while (ej < b.size() && std::isdigit(uint8_t(b[ej]))) ++ej;
      // By value: leading zeros aside, the longer run is the larger number.
      size_t si = i, sj = j;
      while (si + 1 < ei && a[si] == '0') ++si;
      while (sj + 1 < ej && b[sj] == '0') ++sj;
      // Comparing lengths and then digits, without converting to an integer, means that a run of
      // any length cannot overflow.
      if (ei - si != ej - sj) return ei - si < ej - sj;
      const int order = a.compare(si, ei - si, b, sj, ej - sj);
      if (order != 0) return order < 0;
      i = ei;
      j = ej;
      continue;
    }
    const int ca = std::tolower(uint8_t(a[i])), cb = std::tolower(uint8_t(b[j]));
    if (ca != cb) return ca < cb;
    ++i;
    ++j;
  }
  // At least one name is used up here, so the one with nothing left goes first: "map" before
  // "map2".
  if (a.size() - i != b.size() - j) return a.size() - i < b.size() - j;
  return a < b;  // equal but for case: a fixed order all the same
}

// A folder that cannot be listed gives an empty result, just like an empty one. With the extension
// "txt", "Save.TXT" is lowered to "save.txt" and its last four characters are compared with
// ".txt".
std::vector<tChooserEntry> gListChooserFolder(const std::string& folder, const std::string& extension) {
  std::vector<tFileSystemBackend::tEntry> listed;
  std::vector<tChooserEntry> entries;
  if (!gFileSystemBackend().mList(folder, listed)) return entries;
  std::string suffix(1, '.');
  suffix += gLower(extension);
  for (const tFileSystemBackend::tEntry& entry : listed) {
    // The dot test also drops "." and "..", should the file system list them.
    if (entry.fName.empty() || entry.fName[0] == '.') continue;
    const std::string lower = gLower(entry.fName);
    // The size test must come first: it keeps the subtraction in compare from wrapping round for
    // names shorter than the suffix.
    const bool matches = extension.empty() || (lower.size() > suffix.size() &&
                                               lower.compare(lower.size() - suffix.size(), suffix.size(), suffix) == 0);
    if (entry.fIsFolder || matches) entries.push_back({entry.fName, entry.fIsFolder});
  }
  std::sort(entries.begin(), entries.end(), [](const tChooserEntry& a, const tChooserEntry& b) {
    if (a.fFolder != b.fFolder) return a.fFolder;
    return gChooserNameLess(a.fName, b.fName);
  });
  return entries;
}

tFileChooserDialog::tFileChooserDialog(bool forSaving, const std::string& name, const std::string& extension,
                                       const std::string& folder)
    : fForSaving(forSaving), fExtension(extension), fFolder(folder.empty() ? "/" : folder) {
  fName.mSet(tString::mFromUTF8(name));
  // A folder not made yet: its nearest existing parent, so that nothing is saved into nowhere.
  for (;;) {
    // With only "/a" on disk, "/a/b/c" goes to "/a/b" and then stops at "/a". A path that names a
    // file steps to the folder that holds it. The comparison with gParent ends the loop at the
    // root even if that cannot be found.
    const tFileSystemBackend::tInfo info = gFileSystemBackend().mGetInfo(fFolder);
    if ((info.fExists && info.fIsFolder) || fFolder == gParent(fFolder)) break;
    fFolder = gParent(fFolder);
  }
}

tFileChooserDialog::~tFileChooserDialog() = default;

void tFileChooserDialog::mAttach(tDialogObj* dialog) {
  tCorvaneDialogHandler::mAttach(dialog);
  fOk.mSet(&tFileChooserDialog::mOnOk, this);
  fCancelAction.mSet(&tFileChooserDialog::mOnCancel, this);
  fUp.mSet(&tFileChooserDialog::mOnUp, this);
  mPublishScope("tFileChooser");
  mPublish(fTitle, "mTitle");
  mPublish(fFolderText, "mFolder");
  mPublish(fMessage, "mMessage");
  mPublish(fName, "fName");
  mPublish(fOk, "mOk");
  mPublish(fCancelAction, "mCancel");
  mPublish(fUp, "mUp");
  fTitle.mSet(gTagText(fForSaving ? "tFileSaveTitle" : "tFileOpenTitle", ""));
}

// The list is made here and not in the constructor, then filled at once; until this has run, mFill
// and the selection methods have to cope with a null fList.
void tFileChooserDialog::mAfterLoad(tVisObject* group) {
  mCentreOnStage(group);
  fList = std::make_unique<tVisTextListBox>("cFileList", "cFileRow", false, true);
  mFill();
  if (tObjBase* entry = mFindPart(tString("fFileName"))) {
    if (entry->mTakeFocus(entry)) entry->mOnFocusGained();
    // The name stands selected up to its extension, as file managers do: typing replaces it.
    if (auto* edit = dynamic_cast<tTextEdit*>(entry)) {
      const std::string name = fName.mGet().mToUTF8();
      const size_t dot = name.rfind('.');
      // A dot at position 0 does not count as the start of an extension: "map.txt" is selected up
      // to 3, ".map" as a whole.
      const int32_t base = int32_t(dot == std::string::npos || dot == 0 ? name.size() : dot);
      edit->mSetSelection(0, base, base);
    }
  }
}

void tFileChooserDialog::mFill() {
  fEntries = gListChooserFolder(fFolder, fExtension);
  // The folder's own name, as the list's heading.
  std::string shown = fFolder;
  while (shown.size() > 1 && shown.back() == '/') shown.pop_back();
  if (const size_t slash = shown.rfind('/'); slash != std::string::npos && shown.size() > 1)
    shown = shown.substr(slash + 1);
  fFolderText.mSet(tString::mFromUTF8(shown));
  // Indices now mean other entries; without this reset, a quick click on the same row number in
  // the new folder would count as a double click.
  fLastClicked = -1;
  if (fList == nullptr) return;
  // The list holds plain pointers to the elements, so it must let go of them before fElements
  // destroys them.
  fList->mClear();
  fElements.clear();
  if (tTextListScrollBox* box = fList->mGetBox()) box->mScrollTo(0, 0);
  for (size_t i = 0; i < fEntries.size(); ++i) {
    const tChooserEntry& entry = fEntries[i];
    // The key is the index into fEntries; mGetSelection hands it back and its callers index with
    // it.
    fElements.push_back(std::make_unique<tVisTextListBoxElement>(
        uint32_t(i), tString::mFromUTF8(entry.fFolder ? entry.fName + "/" : entry.fName)));
    fList->mAddElement(fElements.back().get());
  }
  // The scroll bar only where there is something to scroll.
  tTextListScrollBox* box = fList->mGetBox();
  // Done after the elements are added, because the scroll maximum is only read once the list has
  // its new content.
  for (const char* part : {"sFileTrack", "cFileScroll"}) {
    tObjBase* bar = mFindPart(tString(part));
    if (bar == nullptr || box == nullptr) continue;
    if (box->mGetVertical().mGetMaximum() > 0)
      bar->mShow();
    else
      bar->mHide();
  }
}

int32_t tFileChooserDialog::mGetSelection() const {
  if (fList == nullptr) return -1;
  const std::vector<tVisTextListBoxElement*> selected = fList->mGetSelectedElements();
  return selected.empty() ? -1 : int32_t(selected.front()->mGetKey());
}

// An index out of range changes nothing. The row is found by its text, where the trailing "/"
// keeps a folder apart from a file of the same name. Selecting a folder leaves the name field
// alone.
void tFileChooserDialog::mSelect(int32_t index) {
  if (fList == nullptr || index < 0 || size_t(index) >= fElements.size()) return;
  fList->mSetAllSelected(false);
  fList->mSelect(fElements[size_t(index)]->mGetText());
  if (!fEntries[size_t(index)].fFolder) fName.mSet(tString::mFromUTF8(fEntries[size_t(index)].fName));
  mScrollToSelection();
}

void tFileChooserDialog::mScrollToSelection() {
  tTextListScrollBox* box = fList != nullptr ? fList->mGetBox() : nullptr;
  if (box == nullptr) return;
  // Only the first row that is on counts. A row whose bottom is at 260 in a box that ends at 250
  // scrolls by 10; one whose top is 10 above the box scrolls by -10.
  for (tTextToggleButton* row : fList->mRows()) {
    if (!row->mIsOn()) continue;
    const tRect& r = row->mGetBounds();
    const tRect& b = box->mGetBounds();
    if (r.fTop < b.fTop)
      box->mScrollBy(0, r.fTop - b.fTop);
    else if (r.fBottom > b.fBottom)
      box->mScrollBy(0, r.fBottom - b.fBottom);
    return;
  }
}

void tFileChooserDialog::mEnterFolder(const std::string& folder) {
  fFolder = folder;
  fMessage.mSet(tString());
  // When saving, the typed name survives the change of folder, so the user can name the file first
  // and pick its place afterwards.
  if (!fForSaving) fName.mSet(tString());
  mFill();
}

void tFileChooserDialog::mGoUp() { mEnterFolder(gParent(fFolder)); }

void tFileChooserDialog::mOpenEntry(int32_t index) {
  if (index < 0 || size_t(index) >= fEntries.size()) return;
  // A copy, because mEnterFolder makes mFill replace fEntries, and a reference into it would
  // dangle.
  const tChooserEntry entry = fEntries[size_t(index)];
  if (entry.fFolder) {
    mEnterFolder(gJoin(fFolder, entry.fName));
  } else {
    fName.mSet(tString::mFromUTF8(entry.fName));
    // Goes through mAccept and not straight to mFinish, so that a double click on a file when
    // saving still asks before replacing it.
    mAccept();
  }
}

void tFileChooserDialog::mSay(const char* tag, const std::string& name) { fMessage.mSet(gTagText(tag, name)); }

// Blocks until there is an answer. The system's message box stands in when no own loop runs, when
// the dialog is not in the cast or when it fails to open.
bool tFileChooserDialog::mAsk(const char* tag, const std::string& name) {
  const tString text = gTagText(tag, name);
  if (fOwnLoopStage == nullptr || gFindAssetIdByName("dYesNoDialog") == 0)
    return gShowMessageBoxStrings(fTitle.mGet(), text, 2) == 2;
  // In the window, over the chooser, in a loop of its own; a close of the window says no and is
  // handed on to the chooser's loop, which cancels too.
  int32_t answer = tYesNoDialog::kUnanswered;
  auto* layer = new tDialogObj;
  fOwnLoopStage->mAddChild(layer);
  layer->mResetBounds();
  // The question gets the address of a local variable, so the layer has to be disposed of before
  // this method returns.
  auto* question = new tYesNoDialog(text, &answer, true);
  question->mSetKeysAnswer();
  if (layer->mOpen(question, false) == nullptr) {
    layer->mDispose();
    return gShowMessageBoxStrings(fTitle.mGet(), text, 2) == 2;
  }
  fOwnLoopStage->mRedraw(false);
  const tWindowMessage handOn = gRunModalLayer(
      *fOwnLoopStage, *layer, [&answer] { return answer != tYesNoDialog::kUnanswered; },
      [&answer, layer] {
        layer->mClose();
        layer->mRemoveHandler();
        answer = tYesNoDialog::kNo;
      });
  layer->mDispose();
  fOwnLoopStage->mRedraw(false);
  // Posted only after the question's layer is disposed of, so that the chooser's own loop is the
  // next to receive the close request.
  if (handOn.fMessage != kMsgNone) gWindowBackend().mPostMessage(handOn);
  return answer == tYesNoDialog::kYes;
}

// The only place that sets fChosen, and the path is stored before it; mGetResult depends on both.
void tFileChooserDialog::mFinish(const std::string& fileName) {
  fResult = gJoin(fFolder, fileName);
  fChosen = true;
  mClose();
}

void tFileChooserDialog::mClose() {
  // Set before the dialog is looked at, so the loop ends even when no dialog is attached or it has
  // another handler by now.
  fDone = true;
  // The dialog and this handler go at the end of the frame; the answer stays readable until then.
  tDialogObj* dialog = mGetDialog();
  if (dialog == nullptr || dialog->mGetHandler() != this) return;
  dialog->mClose();
  dialog->mRemoveHandler();
}

// The order of the checks matters: folder names are tried before the extension is added, so "maps"
// enters a folder of that name and does not become "maps.txt". Each refusal returns with the
// dialog still open.
void tFileChooserDialog::mAccept() {
  std::string name = fName.mGet().mToUTF8();
  const size_t first = name.find_first_not_of(' '), last = name.find_last_not_of(' ');
  // Trims spaces at both ends only: "  a b " has first 2 and last 4, which gives "a b".
  name = first == std::string::npos ? std::string() : name.substr(first, last - first + 1);
  if (name.empty()) {
    // A selected folder opens with OK as well.
    const int32_t selected = mGetSelection();
    if (selected >= 0 && fEntries[size_t(selected)].fFolder) return mOpenEntry(selected);
    return mSay("tFileNoName");
  }
  if (name.find_first_of("/\\") != std::string::npos) return mSay("tFileBadName", name);
  // Neither name contains a separator, so the test above lets them through: ".." acts like Up and
  // "." is refused.
  if (name == "." || name == "..") return name == ".." ? mGoUp() : mSay("tFileBadName", name);
  for (size_t i = 0; i < fEntries.size(); ++i)
    if (fEntries[i].fFolder && gSameNoCase(fEntries[i].fName, name))
      return mEnterFolder(gJoin(fFolder, fEntries[i].fName));
  // Added before the search of the folder, so that the search and the question use the final name.
  // Any dot counts as an extension: "notes.v2" stays as it is.
  if (fForSaving && !fExtension.empty() && name.find('.') == std::string::npos) name += "." + fExtension;
  // What the file system would reach by that name: the exact file, else one of another case.
  std::vector<tFileSystemBackend::tEntry> listed;
  // Listed afresh because fEntries leaves out hidden files and those with other extensions, which
  // a typed name can still hit.
  gFileSystemBackend().mList(fFolder, listed);
  std::string existing;
  for (const tFileSystemBackend::tEntry& entry : listed) {
    if (entry.fIsFolder) continue;
    // An exact match ends the search and overrides a variant found earlier: with "Map.txt" and
    // "map.txt" both on disk, typing "map.txt" takes the second.
    if (entry.fName == name) {
      existing = name;
      break;
    }
    if (existing.empty() && gSameNoCase(entry.fName, name)) existing = entry.fName;
  }
  if (!fForSaving) {
    if (existing.empty()) return mSay("tFileMissing", name);
    return mFinish(existing);
  }
  if (!existing.empty()) {
    // The second question names the file on disk, since its spelling differs from what was typed.
    // After a no the dialog stays open with the name unchanged.
    const bool replace = existing == name ? mAsk("tFileReplace", name) : mAsk("tFileReplaceCase", existing);
    if (!replace) return;
    return mFinish(existing);
  }
  mFinish(name);
}

void tFileChooserDialog::mCancel() {
  fChosen = false;
  mClose();
}

// Leaves path untouched when it returns false.
bool tFileChooserDialog::mGetResult(std::string& path) const {
  if (!fChosen) return false;
  path = fResult;
  return true;
}

uint32_t tFileChooserDialog::mOnOk(tFileChooserDialog* dialog, intptr_t, intptr_t) {
  dialog->mAccept();
  return 0;
}

uint32_t tFileChooserDialog::mOnCancel(tFileChooserDialog* dialog, intptr_t, intptr_t) {
  dialog->mCancel();
  return 0;
}

uint32_t tFileChooserDialog::mOnUp(tFileChooserDialog* dialog, intptr_t, intptr_t) {
  dialog->mGoUp();
  return 0;
}

bool tFileChooserDialog::mHandleEvent(tEvtRecord& event) {
  // The dialog may still receive events after it was closed; swallowing them keeps a late key from
  // accepting or cancelling a second time.
  if (fDone) return true;
  if (tControlEvent::mIs(event) && fList != nullptr) {
    const std::vector<tTextToggleButton*> rows = fList->mRows();
    // Only the pointer is compared with the rows; a control of another type is not used as a row.
    if (std::find(rows.begin(), rows.end(), static_cast<tTextToggleButton*>(tControlEvent::mFrom(event).fControl)) !=
        rows.end()) {
      const int32_t index = mGetSelection();
      const uint32_t now = gGetTicks();
      // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFF00 to 0x64
      // gives 0x164, or 356, which is within 500.
      if (index >= 0 && index == fLastClicked && now - fLastClickTicks <= kDoubleClickMilliseconds) {
        // Forgotten before opening, so a third quick click starts a new pair.
        fLastClicked = -1;
        mOpenEntry(index);
        return true;
      }
      fLastClicked = index;
      fLastClickTicks = now;
      if (index >= 0 && !fEntries[size_t(index)].fFolder) fName.mSet(tString::mFromUTF8(fEntries[size_t(index)].fName));
      return true;
    }
  }
  if (tKeyEvent::mIs(event)) {
    const int32_t code = tKeyEvent::mFrom(event).mCode();
    switch (code) {
      case kKeyEnter: mAccept(); break;
      case kKeyEscape: mCancel(); break;
      case kKeyUp:
      case kKeyDown: {
        const int32_t count = int32_t(fEntries.size());
        if (count == 0) break;
        const int32_t at = mGetSelection();
        const int32_t step = code == kKeyUp ? -1 : 1;
        // With five entries and none selected, Down takes 0 and Up takes 4; after that the ends
        // hold and the selection does not wrap.
        mSelect(at < 0 ? (step > 0 ? 0 : count - 1) : std::clamp(at + step, 0, count - 1));
        break;
      }
      default: break;
    }
    return true;  // nothing behind the dialog hears the keys
  }
  return tCorvaneDialogHandler::mHandleEvent(event);
}

// ---- the dialog's own loop -----------------------------------------------------------------------

bool tFileChooser::mChoose(bool forSaving, const std::string& name, const std::string& extension,
                           const std::string& folder, std::string& chosen) {
  tMainStage* stage = gGetMainStage();
  // fRunning catches a second call made while the loop below is still running. Without a fallback
  // the answer is false, as after a cancel.
  if (fRunning || stage == nullptr || gFindAssetIdByName("dFileChooser") == 0)
    return fFallback != nullptr && fFallback->mChoose(forSaving, name, extension, folder, chosen);
  fRunning = true;
  // Clears the flag on each way out, including the early return when the dialog fails to open.
  struct tDone {
    bool& fFlag;
    ~tDone() { fFlag = false; }
  } done{fRunning};
  // The game's own events wait until the dialog is gone.
  std::vector<tEvtRecord> held;
  for (tEvtRecord record; gGetEvtMgr().mPopEvent(record);) held.push_back(record);
  auto* layer = new tDialogObj;
  stage->mAddChild(layer);
  layer->mResetBounds();
  auto* handler = new tFileChooserDialog(forSaving, name, extension, folder);
  if (layer->mOpen(handler, false) == nullptr) {
    layer->mDispose();
    for (const tEvtRecord& record : held) gGetEvtMgr().mPostEvent(record);
    return fFallback != nullptr && fFallback->mChoose(forSaving, name, extension, folder, chosen);
  }
  tWindowBackend& window = gWindowBackend();
  stage->mRedraw(false);
  // Must come before the loop, or mAsk would use the system's message box.
  handler->mSetInOwnLoop(stage);
  const tWindowMessage handOn = gRunModalLayer(
      *stage, *layer, [handler] { return handler->mIsDone(); }, [handler] { handler->mCancel(); });
  // Read before the layer is disposed of, because the handler goes with the dialog.
  const bool picked = handler->mGetResult(chosen);
  layer->mDispose();
  stage->mRedraw(false);
  for (const tEvtRecord& record : held) gGetEvtMgr().mPostEvent(record);
  if (handOn.fMessage != kMsgNone) window.mPostMessage(handOn);
  return picked;
}

namespace {

std::unique_ptr<tFileChooser> gChooser;

}  // namespace

// A second call does nothing; otherwise the chooser would take itself as its fallback. gChooser
// keeps ownership, and the backend setting receives a plain pointer.
void gInstallFileChooser() {
  if (gChooser != nullptr) return;
  gChooser = std::make_unique<tFileChooser>(&gFileDialogBackend());
  gSetFileDialogBackend(gChooser.get());
}

void gRemoveFileChooser() {
  if (gChooser == nullptr) return;
  // Unset before the object is destroyed, so that the setting does not keep a pointer to a freed
  // chooser.
  gSetFileDialogBackend(nullptr);
  gChooser.reset();
}
