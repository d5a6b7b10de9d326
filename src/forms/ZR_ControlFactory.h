// The controls a form file holds, made by their type IDs with what each kind takes from its
// form: the form as parent, its input manager, and the frame's media manager and font server.
#pragma once

#include <cstdint>
#include <memory>

#include "forms/ZR_Control.h"

class CZR_Form;

// A new control of the type ID on the form; null for a type ID no form file holds (the
// form's own among them).
std::unique_ptr<CZR_Control> MakeControl(std::uint32_t typeId, CZR_Form& form);
