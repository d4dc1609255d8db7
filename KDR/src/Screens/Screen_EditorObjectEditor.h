#pragma once

#include "Screens/CDScreen.h"

#include "Math/Vector2.h"
#include "Utilities/MessageReceiver.h"

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Cascadoria {

class InteractiveObject;

// The object editor (screen 10): the collision shapes of one object file, shown enlarged at
// the world origin. The author selects a shape and its points, drags, turns or scales the
// points with one or two fingers, adds and deletes shapes and points, snaps to a 0.1 grid
// and saves a new object file under the user store, keeping the file's sprite entries and
// default properties.
class Screen_EditorObjectEditor : public CDScreen, public Vorlane::MessageReceiver {
public:
    typedef std::vector<std::pair<std::string, std::string>> Attributes;

    Screen_EditorObjectEditor();
    ~Screen_EditorObjectEditor() override;

    void loadPropertyList(const Vorlane::PropertyList& properties) override;
    void enter() override;
    void exit() override;
    void update(float dt, bool isTop) override;
    void draw(int layer) override;
    void backKeyPressed() override;
    void handleEvent(int widgetId, const Vorlane::Widget::WidgetActionRet& ret, Vorlane::Widget* widget) override;
    int messageRx(const Vorlane::Message&) override { return 0; }

protected:
    void _buildUI();
    Vorlane::Vector2 _worldToScreen(const Vorlane::Vector2& point) const;
    Vorlane::Vector2 _screenToWorld(const Vorlane::Vector2& point) const;
    void _toggleSnap();
    void _toggleRotationLock();
    Vorlane::Vector2 _snapPosition(const Vorlane::Vector2& point) const;
    // False, writing nothing, when the file cannot be written.
    bool _save(const std::string& path);
    // Saves and asks for the copy; the save-outcome label (widget 11) shows "Not saved!" when
    // either fails, and nothing once a save succeeds.
    void _saveToUserStore();
    bool _saveAndCopy();
    void _gotObjectFile(void* parameters);

    void _handleButton(int widgetId);
    void _handleCanvasEvent(Vorlane::Widget* canvas, const Vorlane::Widget::WidgetActionRet& action);
    void _drag(Vorlane::Widget* canvas);
    void _tap(const Vorlane::Vector2& pixels);
    void _pinch(Vorlane::Widget* canvas);
    void _startGesture();
    void _endGesture();
    // Point indices that the selected shape no longer has leave the selection.
    void _dropLostPoints();
    std::vector<Vorlane::Vector2>* _selectedShapePoints(std::vector<std::vector<Vorlane::Vector2>>& shapes) const;
    // Every selected point of the selected shape moved to the world position `place` gives.
    template <typename Place>
    void _moveSelectedPoints(Place place);
    void _addShape();
    void _deleteShape();
    void _nextShape();
    void _insertPoint();
    void _deletePoints();
    void _selectAllPoints();
    void _setButtonTexture(int widgetId, const std::string& path);
    void _drawObject();

    std::string mObjectPath;
    std::unique_ptr<InteractiveObject> mObject;
    int mSelectedShape;
    std::set<int> mSelectedPoints;
    Vorlane::Vector2 mCameraPos;
    Vorlane::Vector2 mViewSize;
    bool mSnap;
    bool mRotationLock;
    int mGestureMode;
    Vorlane::Vector2 mGestureCentre;
    Vorlane::Vector2 mDragOffset;
    float mRotationTotal;
    float mScaleTotal;
    std::vector<Vorlane::Vector2> mGestureStartPoints;
    std::vector<Attributes> mSpriteAttributes;
};

}  // namespace Cascadoria
