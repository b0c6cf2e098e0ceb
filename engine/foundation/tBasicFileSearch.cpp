#include "engine/foundation/tBasicFileSearch.h"

tBasicFile* gNewBasicFile() { return nullptr; }
