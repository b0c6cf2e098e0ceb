// specialhands: tests a hand against one set of the special hands (tSpecialHandsTool.h).
#include <cstdio>

#include "tools/specialhands/tSpecialHandsTool.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::string out;
  const int status = gRunSpecialHandsTool(args, out);
  std::fputs(out.c_str(), status == 0 ? stdout : stderr);
  return status;
}
