// The one manifest of the engine's parts: constructs every part object of the program, in
// registration order, once, and keeps them for the life of the process.
#pragma once

void gConstructStaticParts();
