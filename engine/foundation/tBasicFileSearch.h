// The basic-file layer's factory. Until the file system is wired in, it has no files to give.
#pragma once

#include "engine/foundation/tBasicFile.h"

tBasicFile* gNewBasicFile();
