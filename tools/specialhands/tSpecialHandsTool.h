// The special-hands tool's work, apart from its command line so that tests run it:
//
//   specialhands SOURCE SET HAND [--wait]
//
// SOURCE is a string source (data/strings/uspecial.txt), SET one of C, O, P (the Chinese sets: O
// and P come with C, as the rule options load them), W or J. HAND is the tiles by the names of the
// test deals ("krak1", "bams9", "dots5", "winde", "dragr", "joke"), blank separated; "|" starts a
// group, and a group whose first word is "+" is an exposed set, its first tile claimed. The
// report names each hand credited; with --wait, each wait: the hand, the tiles beside its sets
// and the tiles that complete it.
#pragma once

#include <string>
#include <vector>

// The exit status (0 done, 1 bad input, 2 bad usage); the report, or the error, in out.
int gRunSpecialHandsTool(const std::vector<std::string>& args, std::string& out);
