#pragma once
// An item view of a RecyclableListHandler: made once (Initialize), bound to a data object every time
// it is placed in the list (Setup), and told when it is unbound (Removed). Views are reused for
// other data objects, so Setup must set everything the view shows.
#include "ui/lists/ClickableListItem.h"

namespace Cobaltine {

template <class T> class RecyclableListItem : public ClickableListItem<T> {
public:
    // Once per view, when it was made, before its first Setup.
    virtual void Initialize(const T& /*dataObject*/) {}
    // Every time the view is bound to a data object.
    virtual void Setup(const T& dataObject) = 0;
    // Every time the view is unbound (it is back in the pool by then).
    virtual void Removed() {}
};

} // namespace Cobaltine
