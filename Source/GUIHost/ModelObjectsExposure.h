#pragma once

#include "Core/MessageLog.h"
#include "SkinModel/SkinModel.h"
#include "SkinModel/SkinModelExposure.h"

namespace Zephal::Audio::Plugin {

// Publishing the objects one skin model exposes (its EXPOSED_OBJECTS, or those marked exposed) in
// another model. An object exposed under the id X by a source model named M is published as "M.X",
// or as "X" when the source model has no name. With requests, only what they ask for is published;
// without, everything. A name the target already holds is refused (and logged by the target's
// dictionary); the result is then false and the other objects are still published.

// Source and target run on the caller's thread. The target's dictionary borrows the source's own
// objects: the target must be cleared, or the names removed, before the source goes. An object is
// published when its name, its ".x_info" or its ".y_info" is requested, whatever its kind.
// The models' thread; allocates.
bool ExposeModelObjects(SkinEngine::ISkinModel& target, SkinEngine::ISkinModel& source,
                        SkinEngine::ISkinModelExposure* requests);

// Source and target run on different threads (each model's own invoker). Each object is wrapped in
// a cross-thread proxy owned by the target; the writable interface of a kind is preferred to the
// read-only one. Parameters, curves and surfaces are registered with the parts requested for them
// (7 without requests); a string, when requested or without requests, with 7. The source model,
// its objects and its thread must outlive the target's proxies; nothing on the source's thread may
// wait for the target's thread meanwhile (see CCrossThreadLink).
// The target's thread; sends to the source's thread (once to list the objects, once per proxy).
bool ExposeModelObjectsMT(SkinEngine::ISkinModel& target, SkinEngine::ISkinModel& source,
                          SkinEngine::ISkinModelExposure* requests);

// Removes from model every id that other holds in its all-objects dictionary; unknown ids change
// nothing. Undoes the registrations a collection item's model made in its owning model.
// The models' thread; allocates the list of ids.
void RemoveExposedObjects(SkinEngine::ISkinModel& model, SkinEngine::ISkinModel& other);

// Reads a model document into model (pre-pass, then model pass) without plug-in constants or
// exposure; false when the document failed, which the log reports.
// The model's thread; allocates.
bool LoadSkinModel(const char* path, SkinEngine::ISkinModel& model, Core::IMessageLog* log);

}  // namespace Zephal::Audio::Plugin
