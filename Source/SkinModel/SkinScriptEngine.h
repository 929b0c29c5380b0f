#pragma once

#include "Core/Command.h"

namespace Zephal::SkinEngine {

class ISkinModel;

// What a scripting language embedded by the program offers the model factory: commands made from the
// scripts of a MODEL document ("on_value_changed_script"), and the model they run against. Nothing in
// this program supplies one, so without it those scripts have no effect.
// Called on the thread that reads the document; may allocate.
class ISkinScriptEngine
{
public:
    virtual ~ISkinScriptEngine() = default;

    // The command to run at every change of the object's value, or null when the script gives none.
    // The engine keeps the command, alive at least as long as the model it is connected in.
    virtual Core::ICommand* CreateCommand(const char* id, const char* script) = 0;
    // The model whose link pass has just ended (only for a factory without a parent model).
    virtual void SetModel(ISkinModel* model) = 0;
};

}  // namespace Zephal::SkinEngine
