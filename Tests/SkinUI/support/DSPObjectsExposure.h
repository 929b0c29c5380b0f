#pragma once
// Test support, not product code: the plug-in's DSP objects published into a skin model under the
// names skins use for them, as the plug-in window's host publishes them between the pre-parse of a
// skin and its build.

#include "Plugin/GUIConnections.h"
#include "SkinModel/SkinModel.h"

namespace Zephal::SkinEngine::Testing {

// What ExposeDSPObjects created.
struct CDSPExposure
{
    int inputs = 0;          // "dsp.input%d" proxies
    int curves = 0;          // "dsp.output_curve%d" proxies
    bool registered = true;  // every registration succeeded (a name the model already holds fails)
};

// Publishes into model each input parameter n of connections (0 the bypass, then the filter's
// parameters in order) as "dsp.input%d", a writable timer proxy (CCaptureParamTimerProxy), and each
// output curve n as "dsp.output_curve%d", a read-only timer proxy (TConstCaptureObjectTimerProxy)
// over the curve's published holder; every proxy polls on the model's timer provider. A name is
// published only when requests asks for it, with the parts asked for (the object, its description,
// ".default", ".min", ".max"); with null requests every name is published with its object, its
// description and its default (mask 7). Call it after the pre-parse pass and before the build, with
// the model's own requests (&model.GetExposureRequests()). The model owns every proxy; clear or
// destroy it before the plug-in instance whose objects the proxies read. Pause companions and MIDI
// names are not published. Main thread (the model's thread); allocates.
CDSPExposure ExposeDSPObjects(const Audio::Plugin::IPluginGUIConnections& connections, ISkinModel& model,
                              ISkinModelExposure* requests);

}  // namespace Zephal::SkinEngine::Testing
