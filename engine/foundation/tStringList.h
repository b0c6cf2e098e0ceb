// Named string lists for format strings.
//
// tStrManagerPart is the service interface: a list is found by name and read by index. No part
// of the program provides it yet, so a reference fails with the parts registry's binding failure,
// which the format strings turn into kFormatNoListEntry. tStringListRef names one list and
// resolves its id on first use.
#pragma once

#include <cstdint>

#include "engine/foundation/tPart.h"
#include "engine/foundation/tString.h"

class tStrManagerPart : public tPart {
 public:
  virtual int32_t mFindList(const char* name) = 0;  // -1 when there is no such list
  virtual int32_t mGetListCount(int32_t listId) = 0;
  virtual tString mGetListEntry(int32_t listId, int32_t index) = 0;
};

tStrManagerPart* gGetStrManagerPart();  // throws tPart::tPartBindingException when none runs

class tStringListRef {
 public:
  explicit tStringListRef(const char* listName);

  int32_t mGetCount();
  tString mGetEntry(int32_t index);

 private:
  int32_t mResolve(tStrManagerPart& service);

  char fListName[16] = {};
  int32_t fListId = -1;
};
