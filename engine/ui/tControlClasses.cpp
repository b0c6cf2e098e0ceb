/*
 * Walks a table built on first use and registers each entry's factory under its name, in table
 * order.
 */
#include "engine/ui/tControlClasses.h"

const std::vector<tControlClass>& gControlClasses() {
  static const std::vector<tControlClass> classes = {};
  return classes;
}

void gRegisterControlClasses() {
  for (const tControlClass& entry : gControlClasses()) gRegisterNamedCallback(tString(entry.fName), entry.fFactory);
}
