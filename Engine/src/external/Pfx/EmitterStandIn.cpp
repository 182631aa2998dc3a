// Running emitters and their drawing are built on top of the prototypes; until
// they exist, asking for one fails cleanly instead of handing out nothing.
#include "PfxFile.h"

namespace PfxParticles {

IPfxParticleEmitter* NewParticleEmitter(CPfxParticleEmitterPrototype& prototype)
{
    throw CPfxException("Unable to create particle emitter '%s': running emitters are not available",
                        prototype.GetName() ? prototype.GetName() : "");
}

void CPfxFile::RenderEmitters() {}

} // namespace PfxParticles
