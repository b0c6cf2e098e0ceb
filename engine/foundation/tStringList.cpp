/*
 * Reads named lists through the running string service: every call fetches the service anew, turns
 * the stored name into an id, and asks by that id.
 */
#include "engine/foundation/tStringList.h"

tStrManagerPart* gGetStrManagerPart() { return tPart::mGetPart<tStrManagerPart>(); }

tStringListRef::tStringListRef(const char* listName) {
  gStrCpy(fListName, sizeof fListName, listName != nullptr ? listName : "");
}

int32_t tStringListRef::mResolve(tStrManagerPart& service) {
  // A failed lookup leaves -1 in place, so the next call searches again.
  if (fListId == -1) fListId = service.mFindList(fListName);
  return fListId;
}

int32_t tStringListRef::mGetCount() {
  tStrManagerPart& service = *gGetStrManagerPart();
  return service.mGetListCount(mResolve(service));
}

tString tStringListRef::mGetEntry(int32_t index) {
  tStrManagerPart& service = *gGetStrManagerPart();
  return service.mGetListEntry(mResolve(service), index);
}
