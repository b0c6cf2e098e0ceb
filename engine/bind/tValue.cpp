/*
 * Stores the page size and sends code 3 only when it differs.
 */
#include "engine/bind/tValue.h"

void tSubRangeInt::mSetPageSize(int32_t pageSize) {
  if (pageSize == fPageSize) return;
  fPageSize = pageSize;
  mNotify(kNotifyChanged);
}
