#pragma once
// How a scene-file value becomes a field of type T: FieldTraits<T>::read.
// core reads its own types (core/bind.hpp); every other layer declares the
// reader of its types next to the type, so a component that holds such a
// field has the reader wherever it is bound.
#include <nlohmann/json_fwd.hpp>

namespace pf {

class LoadContext;

template <class T, class Enable = void>
struct FieldTraits;

}  // namespace pf
