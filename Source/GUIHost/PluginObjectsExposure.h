#pragma once
// The plug-in's objects published into a skin model under the names skins use for them.

#include "Core/Command.h"
#include "Plugin/GUIConnections.h"
#include "SkinModel/SkinModel.h"

namespace Zephal::Audio::Plugin {

// The member name under which the "midi.last_message" dynamic object holds its message proxy.
constexpr const char* kLastMessageMemberName = "{27D125AE-F5BF-49a3-BFC1-50C5E94910B9}";

// Publishes into model what requests ask for (everything with mask 7 when requests is null), in this
// order: "dsp.input%d" (writable timer proxies of the input parameters) and then, only when there is
// an output parameter collection, "dsp.output%d", "dsp.output_curve%d", "dsp.output_string%d" and
// "dsp.output_surface%d" (read-only timer proxies), each with its ".paused" switch; then, with a MIDI
// controller, "midi.last_message" (a dynamic object holding the message proxy) with ".channel" and
// ".cc", and "midi.input%d." / "midi.output%d." followed by "channel", "cc", "min", "max" and
// "enabled" (timer proxies over wrappers of the mapping settings). Names are looked up only for the
// plug-in's real counts, so requests for other indexes create nothing.
//
// The listeners (each may be null) hear the value changes of the published objects: stateChanged
// those of every input parameter and mapping field, valueChanged the same except trigger parameters,
// midiInputEdited and midiOutputEdited those of the input and output mapping fields. Everything made
// here is owned by the model and goes when it is cleared; the proxies read the connections' objects,
// which must outlive it. A proxy whose ".paused" switch alone is requested is kept by the model (not
// published) as long as the switch.
//
// The model's thread (the main thread for a window, the model's worker thread for a model document);
// allocates. True when every registration succeeded (a name the model already holds fails).
bool ExposePluginObjects(const IPluginGUIConnections& connections, SkinEngine::ISkinModel& model,
                         SkinEngine::ISkinModelExposure* requests, Core::ICommand* stateChanged,
                         Core::ICommand* valueChanged, Core::ICommand* midiInputEdited,
                         Core::ICommand* midiOutputEdited);

}  // namespace Zephal::Audio::Plugin
