// The toolkit's place in the engine: the factory that turns an asset's type code into its visual
// object, and the host through which scripts reach controls, groups and the name registry.
//
// gInstallToolkit puts both in place (the game's stage does it before it builds its contents);
// gRemoveToolkit takes them out again. Until then the engine makes plain groups only and scripts
// reach nothing of the toolkit. Main thread only.
#pragma once

#include <cstdint>

class tObjBase;

// The object for an asset's type code, not yet initialised; null for codes without a class.
tObjBase* gCreateToolkitObject(uint16_t typeCode, uint32_t assetId);

void gInstallToolkit();
void gRemoveToolkit();
