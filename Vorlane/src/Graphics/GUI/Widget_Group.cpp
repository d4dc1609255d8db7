/*
 * Moves, scales, shows and colours a set of widgets as one. Each member is stored with its offset
 * from the group at the time it was added. Scaling lays members out again from that stored offset,
 * while moving carries over their present distance in world space.
 */
#include "Graphics/GUI/Widget_Group.h"

#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Text/StringHelper.h"

namespace Vorlane {

Widget_Group::Widget_Group(int id, Vector2 position, Vector2 size)
    : Widget(id, WT_GROUP, position, size, WO_PORTRAIT_UP, 1), mWidgets() {}

Widget_Group::~Widget_Group() {}

// Members are held by plain pointer, so a widget has to stay alive as long as the group uses it.
// Position it before adding it, as the offset is taken here.
void Widget_Group::addWidget(Widget* widget) {
    mWidgets.insert(WidgetInfo{widget, widget->getLocalPosition() - getLocalPosition()});
}

// Finds a direct member whose name is the id written as a number; nested groups are not searched,
// and no match gives nullptr.
Widget* Widget_Group::getWidget(int id) const {
    const std::string name = StringHelper::intToStr(id);
    for (const WidgetInfo& member : mWidgets) {
        if (member.widget->getWidgetName() == name) {
            return member.widget;
        }
    }
    return nullptr;
}

void Widget_Group::setLocalPosition(Vector2 position) {
    // Read before anything moves, as the distances below are measured from it. Moving a group from
    // (100, 50) to (200, 50) takes a member at (130, 60) to (230, 60).
    const Vector2 groupWorld = getWorldPosition();
    for (const WidgetInfo& member : mWidgets) {
        const Vector2 target = position + (member.widget->getWorldPosition() - groupWorld);
        Widget_Group* nested =
            member.widget->getWidgetType() == WT_GROUP ? dynamic_cast<Widget_Group*>(member.widget) : nullptr;
        // Called as a Widget_Group, so that the nested group's own members are carried along.
        if (nested) {
            nested->setLocalPosition(target);
        } else {
            member.widget->setLocalPosition(target);
        }
    }
    Widget::setLocalPosition(position);
}

void Widget_Group::_spreadMember(const WidgetInfo& member) {
    // Working from the stored offset keeps repeated scaling from adding up. With the group at
    // (100, 50) and scale (2, 2), an offset of (40, 10) lands at (180, 70).
    member.widget->setLocalPosition(getLocalPosition() + member.offset * getLocalScale());
}

void Widget_Group::setLocalScale(const Vector2& scale) {
    // The group's own scale goes first, because _spreadMember reads it.
    Widget::setLocalScale(scale);
    for (const WidgetInfo& member : mWidgets) {
        _spreadMember(member);
        member.widget->setLocalScale(scale);
    }
}

void Widget_Group::applyPositionOffset(const Vector2& offset) {
    for (const WidgetInfo& member : mWidgets) {
        member.widget->applyPositionOffset(offset);
    }
    Widget::applyPositionOffset(offset);
}

void Widget_Group::applyScaleOffset(const Vector2& offset) {
    Widget::applyScaleOffset(offset);
    for (const WidgetInfo& member : mWidgets) {
        _spreadMember(member);
        member.widget->applyScaleOffset(offset);
    }
}

void Widget_Group::setVisible(bool visible) {
    for (const WidgetInfo& member : mWidgets) {
        // The qualified name calls the base version directly, whatever the member's class
        // overrides.
        member.widget->Widget::setVisible(visible);
    }
    Widget::setVisible(visible);
}

void Widget_Group::setColor(const Color& colour) {
    // By kind, and only for widgets that really are of their kind's class.
    for (const WidgetInfo& member : mWidgets) {
        switch (member.widget->getWidgetType()) {
            case WT_LABEL:
                if (auto* label = dynamic_cast<Widget_Label*>(member.widget)) {
                    label->setTextDisplayColor(colour);
                    // The blend is set just for labels that have a background picture to tint.
                    if (label->getBGTexture()) {
                        label->setBGColorBlend(colour);
                    }
                }
                break;
            case WT_PUSH_BUTTON:
                if (auto* button = dynamic_cast<Widget_PushButton*>(member.widget)) {
                    button->setTextureColor(colour);
                    button->setTextDisplayColor(colour);
                }
                break;
            case WT_GROUP:
                if (auto* group = dynamic_cast<Widget_Group*>(member.widget)) {
                    group->setColor(colour);
                }
                break;
            // Other kinds of widget keep their colours.
            default:
                break;
        }
    }
}

}  // namespace Vorlane
