// tDisplayTStr: a line of text the play screen sets itself (the layout editor's status line): a
// static text in the default style whose text the manager builds.
#pragma once

#include "engine/ui/tStaticText.h"

class tDisplayTStr : public tStaticText {};
