#pragma once
// A virtualised grid list inside a scroll view. The scroll view's content container holds one empty
// placeholder rect per data object, so the container's layout (a grid) and the scroll range are
// exact; only the placeholders that intersect the viewport hold an item view, taken from an
// ObjectPool and handed back when they scroll out of sight. The number of views is bounded by what
// fits in the viewport (plus the partly visible rows), not by the data.
//
// Invariant after every update: exactly the visible placeholders in [TopItemIndex, BottomItemIndex]
// hold one item view as their only child; every other placeholder is empty. Each scroll
// notification tests only the placeholders at the edges of the shown range (plus, after a jump past
// every shown row, a walk that re-anchors at the first visible placeholder), and allocates nothing
// once the pool and the placeholders have grown.
//
// Coordinates: a placeholder's centre y is measured upwards from the container's top (negative
// further down); the scroll offset is the container's anchored y (0 at the top, growing as the
// player scrolls down); both in the container's units. Vertical lists only.
//
// Layout: the handler lays the placeholders out itself with the container's layout group, when the
// data changes and when the container's width does (a resize). It disables the group's own
// rebuild every frame, which would walk every placeholder each frame.
//
// Ownership: the data list belongs to the owner and is shared, not copied (it must outlive the
// handler or be replaced by UpdateDataObjects); placeholders, views and the pool container live in
// the scene under the container. T is the data object, held by value in views (a pointer or a
// handle). Main thread only.
#include "common/Log.h"
#include "engine/GameObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIObject.h"
#include "ui/lists/ObjectPool.h"
#include "ui/lists/RecyclableListItem.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace Cobaltine {

template <class T> class RecyclableListHandler {
public:
    using Item = RecyclableListItem<T>;
    using ItemCreated = std::function<void(Item& item)>;
    using ItemClicked = std::function<void(const T& dataObject)>;

    // listItemTemplate builds one view (an object with an Item component on it or below it);
    // listItemSize is its size, given to every placeholder.
    RecyclableListHandler(const std::vector<T>& dataObjects, ObjectPool::ObjectTemplate listItemTemplate,
                          Vec2 listItemSize, Engine::RectTransform& listContainer,
                          Engine::ScrollRect& listScrollRect)
        : dataObjects(&dataObjects), listItemSize(listItemSize), listContainer(listContainer),
          listScrollRect(listScrollRect) {
        Engine::GameObject& poolContainer =
            ObjectPool::CreatePoolContainer(listContainer.Object(), "pool_container");
        listItemPool = std::make_unique<ObjectPool>(std::move(listItemTemplate), 0, poolContainer,
                                                    ObjectPool::PoolBehaviour::DeactivateObject);
        clickForwarder = [this](int index, const T& data) { OnItemClicked(index, data); };
    }
    ~RecyclableListHandler() { *alive = false; }
    RecyclableListHandler(const RecyclableListHandler&) = delete;
    RecyclableListHandler& operator=(const RecyclableListHandler&) = delete;

    // Starts following the scroll view and shows the list from the top.
    void Setup() {
        layout = listContainer.Object().template GetComponent<Engine::LayoutGroup>();
        if (layout)
            layout->SetEnabled(false);
        std::weak_ptr<bool> handlerAlive = alive;
        listScrollRect.OnValueChanged().Add([this, handlerAlive](Vec2 position) {
            if (auto a = handlerAlive.lock(); a && *a)
                OnListScrolled(position);
        });
        SyncPlaceholdersObjects();
        RebuildLayout();
        Reset();
    }
    // Scrolls to the top and shows the list from there.
    void Reset() {
        const Vec2 p = listContainer.AnchoredPosition();
        listContainer.SetAnchoredPosition({p.x, 0});
        listScrollRect.StopMovement();
        RemoveAllListItems();
        RebuildLayout();
        UpdateList(true);
    }
    // Replaces the data (scrolling back to the top).
    void UpdateDataObjects(const std::vector<T>& list) {
        dataObjects = &list;
        SyncPlaceholdersObjects();
        Reset();
    }
    // Binds the shown views again (data objects changed state, not order); does not scroll.
    void Refresh() {
        const int count = int(listItemPlaceholders.size());
        for (int i = std::max(topItemIndex, 0); i <= bottomItemIndex && i < count; ++i) {
            Engine::GameObject& ph = listItemPlaceholders[size_t(i)]->Object();
            if (ph.ChildCount() == 1 && i < DataCount())
                if (Item* item = ph.Child(0)->template GetComponentInChildren<Item>(true))
                    item->Setup((*dataObjects)[size_t(i)]);
        }
    }

    // The scroll notification (public for tests and benchmarks).
    void OnListScrolled(Vec2 /*position*/) {
        if (listContainer.Rect().width != laidOutWidth) {
            // A resize moved the placeholders: lay out again, and fill from wherever the view is
            // now (the walk re-anchors when no placeholder of the old range is in view).
            RebuildLayout();
            RemoveAllListItems();
            bottomItemIndex = topItemIndex; // one index to grow the shown range from again
            UpdateList(false);
            return;
        }
        UpdateList(false);
    }

    ItemCreated& OnListItemCreated() { return onListItemCreated; }
    ItemClicked& OnListItemClicked() { return onListItemClicked; }

    int TopItemIndex() const { return topItemIndex; }
    int BottomItemIndex() const { return bottomItemIndex; }
    const std::vector<Engine::RectTransform*>& ListItemPlaceholders() const { return listItemPlaceholders; }
    const ObjectPool& ListItemPool() const { return *listItemPool; }
    Vec2 ListItemSize() const { return listItemSize; }
    // The view bound to index, or none when that index is not shown.
    Item* ItemAt(int index) const {
        if (index < 0 || index >= int(listItemPlaceholders.size()))
            return nullptr;
        Engine::GameObject& ph = listItemPlaceholders[size_t(index)]->Object();
        return ph.ChildCount() == 1 ? ph.Child(0)->template GetComponentInChildren<Item>(true) : nullptr;
    }

private:
    int DataCount() const { return int(dataObjects->size()); }

    // Lays the placeholders out and notes where each one is: only this moves them, so their places
    // are read here once per layout, not at every visibility test.
    void RebuildLayout() {
        if (layout)
            layout->Rebuild();
        laidOutWidth = listContainer.Rect().width;
        const size_t n = std::min(dataObjects->size(), listItemPlaceholders.size());
        placeholderY.resize(n);
        placeholderHeight.resize(n);
        for (size_t i = 0; i < n; ++i) {
            placeholderY[i] = PlaceholderY(*listItemPlaceholders[i]);
            placeholderHeight[i] = listItemPlaceholders[i]->Rect().height;
        }
    }
    // The scroll offset and the viewport height, read once per update.
    void ReadScroll() {
        scrollY = listContainer.AnchoredPosition().y;
        const Engine::RectTransform* viewport = listScrollRect.Viewport();
        viewHeight = viewport ? viewport->Rect().height : 0;
    }

    void SyncPlaceholdersObjects() {
        const size_t n = dataObjects->size();
        for (size_t i = 0; i < std::min(n, listItemPlaceholders.size()); ++i)
            listItemPlaceholders[i]->Object().SetActive(true);
        listItemPlaceholders.reserve(n);
        while (listItemPlaceholders.size() < n) {
            Engine::GameObject& ph = Engine::UIObject::Create("list_item", listContainer.Object());
            ph.ReserveChildren(1); // so binding a view never allocates
            auto& rect = Engine::UIObject::RectOf(ph);
            rect.SetSizeDelta(listItemSize);
            listItemPlaceholders.push_back(&rect);
        }
        for (size_t i = n; i < listItemPlaceholders.size(); ++i)
            listItemPlaceholders[i]->Object().SetActive(false);
    }

    void RemoveAllListItems() {
        for (Engine::RectTransform* ph : listItemPlaceholders)
            RemoveListItem(*ph);
    }

    // The placeholder's centre y, upwards from the container's top.
    float PlaceholderY(const Engine::RectTransform& ph) const {
        const RectF r = ph.Rect();
        const float top = listContainer.Rect().y + listContainer.Rect().height;
        return ph.LocalPosition().y + r.y + r.height * 0.5f - top;
    }

    bool IsVisible(int index, const Engine::RectTransform& /*placeholder*/) const {
        const float py = placeholderY[size_t(index)], h = placeholderHeight[size_t(index)];
        return scrollY < h / 2 - py && -h / 2 - py < scrollY + viewHeight;
    }

    void UpdateList(bool reset) {
        ReadScroll();
        int start = 0;
        if (reset) {
            topItemIndex = 0;
        } else {
            RecycleList();
            const int newTop = FillList(topItemIndex, -1);
            start = bottomItemIndex;
            topItemIndex = newTop;
        }
        bottomItemIndex = FillList(start, +1);
    }

    int FillList(int startIndex, int indexInc) {
        int last = startIndex;
        const int n = std::min(DataCount(), int(placeholderY.size()));
        for (int i = startIndex; i >= 0 && i < n; i += indexInc) {
            Engine::RectTransform& ph = *listItemPlaceholders[size_t(i)];
            if (!IsVisible(i, ph))
                break;
            if (ph.Object().ChildCount() == 0)
                AddListItem(i, ph, indexInc == -1);
            last = i;
        }
        return last;
    }

    void RecycleList() {
        const int n = std::min(DataCount(), int(placeholderY.size()));
        if (n == 0)
            return;
        for (int i = topItemIndex; i <= bottomItemIndex && i >= 0 && i < n; ++i) {
            Engine::RectTransform& ph = *listItemPlaceholders[size_t(i)];
            if (IsVisible(i, ph))
                break;
            RemoveListItem(ph);
            ++topItemIndex;
        }
        for (int i = bottomItemIndex; i >= topItemIndex && i >= 0 && i < n; --i) {
            Engine::RectTransform& ph = *listItemPlaceholders[size_t(i)];
            if (IsVisible(i, ph))
                break;
            RemoveListItem(ph);
            --bottomItemIndex;
        }
        if (bottomItemIndex >= topItemIndex)
            return;
        // Every shown item left the viewport in one step (a fling, a jump): find a visible
        // placeholder on the side the view went to, and fill outwards from there.
        int i = std::clamp(topItemIndex < n ? topItemIndex : bottomItemIndex, 0, n - 1);
        const int step = scrollY > -placeholderY[size_t(i)] ? +1 : -1;
        for (; i >= 0 && i < n; i += step)
            if (IsVisible(i, *listItemPlaceholders[size_t(i)])) {
                topItemIndex = bottomItemIndex = i;
                return;
            }
    }

    void AddListItem(int index, Engine::RectTransform& ph, bool /*addingOnTop*/) {
        bool instantiated = false;
        Item* item = listItemPool->template GetObject<Item>(ph.Object(), instantiated);
        if (!item) {
            LogError("[RecyclableListHandler] The list item template made an object without a list item.");
            return;
        }
        if (instantiated)
            if (auto* rect = item->Object().template GetComponent<Engine::RectTransform>()) {
                // Views fill their placeholder, whatever the template's own placement.
                rect->SetAnchors({0, 0}, {1, 1});
                rect->SetPivot({0.5f, 0.5f});
                rect->SetSizeDelta({0, 0});
                rect->SetAnchoredPosition({0, 0});
            }
        const T& data = (*dataObjects)[size_t(index)];
        item->SetIndex(index);
        if (onListItemClicked) {
            item->SetData(data);
            item->SetOnListItemClicked(clickForwarder);
        }
        if (instantiated) {
            if (onListItemCreated)
                onListItemCreated(*item);
            item->Initialize(data);
        }
        item->Setup(data);
    }

    void RemoveListItem(Engine::RectTransform& ph) {
        Engine::GameObject& o = ph.Object();
        if (o.ChildCount() != 1)
            return;
        Engine::GameObject& view = *o.Child(0);
        Item* item = view.template GetComponentInChildren<Item>(true);
        ObjectPool::ReturnObjectToPool(view);
        if (item)
            item->Removed();
    }

    void OnItemClicked(int /*index*/, const T& dataObject) {
        if (onListItemClicked)
            onListItemClicked(dataObject);
    }

    const std::vector<T>* dataObjects; // the owner's list
    Vec2 listItemSize;
    Engine::RectTransform& listContainer;
    Engine::ScrollRect& listScrollRect;
    std::unique_ptr<ObjectPool> listItemPool;
    std::vector<Engine::RectTransform*> listItemPlaceholders; // observers; in the scene
    int topItemIndex = 0;
    int bottomItemIndex = 0;
    ItemCreated onListItemCreated;
    ItemClicked onListItemClicked;
    typename Item::ClickHandler clickForwarder;
    Engine::LayoutGroup* layout = nullptr; // on the container, which owns it
    float laidOutWidth = -1;
    // Per active placeholder, as laid out: centre y from the container's top, and height.
    std::vector<float> placeholderY, placeholderHeight;
    float scrollY = 0, viewHeight = 0; // read by ReadScroll
    // Read by the scroll subscription, which may outlive the handler.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

} // namespace Cobaltine
