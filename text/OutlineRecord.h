#pragma once

// The outline of a text layer in its creation document record: the reference view's outline width and colour as
// the optional outlineWidth and outlineColor texts (left absent when the layer has no outline, so the record keeps
// its form), and back onto every visible view of a layer built from the record. For the document writer and the
// canvas builder.

#include "document/TextDetails.h"

namespace letrova {

class objectEdit;

// Sets or clears details' outline texts from the layer's reference view (editText element 0).
void writeOutline(const objectEdit& layer, TextDetails& details);
// Gives every view of the layer's editText the record's outline; a record without one, or with a width that is
// not a number, leaves the views as they are.
void applyOutline(const TextDetails& details, objectEdit& layer);

}  // namespace letrova
