#pragma once

#include "Graphics/GUI/Widget.h"
#include "Math/Color.h"

#include <set>

namespace Vorlane {

// An invisible container that moves, scales, shows, hides and colours a set of member
// widgets together. The members stay ordinary widgets of their widget manager: the group
// neither owns them nor makes them its node children, and it draws and reports nothing.
// A member must outlive its membership. Copies refer to the same members.
class Widget_Group : public Widget {
public:
    struct WidgetInfo {
        // Not owned.
        Widget* widget;
        // The member's local position minus the group's when it was added.
        Vector2 offset;

        // A widget is a member at most once.
        bool operator<(const WidgetInfo& other) const { return widget < other.widget; }
    };

    Widget_Group(int id, Vector2 position, Vector2 size);
    ~Widget_Group() override;

    // A widget that is already a member keeps its first entry.
    void addWidget(Widget* widget);
    // The first member with that id in member order; null when none.
    Widget* getWidget(int id) const;
    const std::set<WidgetInfo>& getWidgets() const { return mWidgets; }

    // Moves the group and its members, which keep their arrangement around it. Not the
    // virtual operation: through a plain Widget* only the group's own node moves.
    void setLocalPosition(Vector2 position);
    // Members are spread about the group by their add-time offsets times the group's scale.
    void setLocalScale(const Vector2& scale) override;
    void applyPositionOffset(const Vector2& offset) override;
    void applyScaleOffset(const Vector2& offset) override;

    // Each member's own flag, then the group's; members of a nested group keep theirs.
    void setVisible(bool visible);
    // Text and tint of labels and buttons, and nested groups in turn; other kinds are left alone.
    void setColor(const Color& colour);

private:
    void _spreadMember(const WidgetInfo& member);

    std::set<WidgetInfo> mWidgets;
};

}  // namespace Vorlane
