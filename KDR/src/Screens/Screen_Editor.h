#pragma once

#include "Screens/CDScreen.h"
#include "World.h"

#include "Containers/SharedPtr.h"
#include "Math/Color.h"
#include "Math/Vector2.h"
#include "Utilities/Callback.h"
#include "Utilities/PropertyList.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

struct _xmlDoc;

namespace Vorlane {
class Texture;
class Widget_Canvas;
}  // namespace Vorlane

namespace Cascadoria {

class InteractiveObject;

// The level editor (screen 8): one level loaded into a world in editor mode, drawn but
// never stepped, whose objects the author places, moves, turns, deletes, groups, ghosts and
// links. It writes the level's metafile and its own editor-data file (the groups) under the
// user store, and test-plays the edited level on the play screen from a temporary metafile.
class Screen_Editor : public CDScreen {
public:
    // One edited object and what the editor keeps to write it back.
    struct ObjectData {
        std::string filename;
        // Owned by the world.
        InteractiveObject* object = nullptr;
        Vorlane::PropertyList properties;
        Vorlane::PropertyList defaultProperties;
        // False while ghosted.
        bool visible = true;
        std::vector<World::WorldSpoutConnection> connections;
        // Names of the objects a switch drives.
        std::set<std::string> linkedObjects;
    };

    // One selected object's state at the start of a gesture.
    struct SelectedObjData {
        Vorlane::Vector2 offset;
        Vorlane::Vector2 startPosition;
        float startAngle = 0.0f;
    };

    Screen_Editor();
    ~Screen_Editor() override;

    void enter() override;
    void exit() override {}
    void beingStacked() override;
    void regainedTop() override;
    void update(float dt, bool isTop) override;
    void draw(int layer) override;
    void loadPropertyList(const Vorlane::PropertyList& properties) override;
    void backKeyPressed() override;
    void accelerometerChanged(float x, float y, float z) override;
    void handleEvent(int widgetId, const Vorlane::Widget::WidgetActionRet& ret, Vorlane::Widget* widget) override;

    // ---- Selection (Screen_Editor.cpp) ----------------------------------------------------

    // A tap at a world point: the topmost shown object under it, else the room marker.
    bool selectObject(const Vorlane::Vector2& point);
    // Null clears the selection.
    void selectObject(InteractiveObject* object, bool withGroup);
    Vorlane::Vector2 _screenToWorld(const Vorlane::Vector2& point) const;
    bool _isVisiblePlatinumType(int type) const;
    void _updateSelectionOriginalValues();
    InteractiveObject* _getObject(const std::string& name) const;
    ObjectData* _getObjectDataPtr(const InteractiveObject* object);
    ObjectData _getObjectDataCopy(const InteractiveObject* object) const;

    // ---- Commands (Screen_EditorCommands.cpp) ---------------------------------------------

    // The object arrives once its file's defaults are read, possibly before this returns.
    void addObject(const std::string& file);
    // Drops the object with its record, its groups and every reference to it, and deletes it.
    void removeObject(InteractiveObject* object);
    Vorlane::Vector2 _snapPosition(const Vorlane::Vector2& point, bool toGridCentres) const;
    static float snapAngle5(float radians);
    // A spout of kind 2 or 3.
    static bool isReceivingSpout(const InteractiveObject* object);
    // A spout of kind 0 or 1.
    static bool isEmittingSpout(const InteractiveObject* object);
    // A fan of fan type 1.
    static bool isDrainingFan(const InteractiveObject* object);

    // ---- Links, tracks and paste (Screen_EditorLinks.cpp) ---------------------------------

    // The link button on the selection.
    void _toggleLink();
    // The port button: the entry port of a connection into the selected Y-switch.
    void _togglePort();
    // Takes the target one step on through the Y-switch's output ranges: unconnected,
    // always, left, right and unconnected again.
    void _shiftYSwitchConnection(InteractiveObject* ySwitch, InteractiveObject* target);
    // The entry port of the source's connection into the Y-switch: left, right, top, left...
    void _shiftYSwitchPort(InteractiveObject* source, InteractiveObject* ySwitch);
    // The track button: segments between the two selected objects.
    void _startTrack();
    // The paste button: copies of the selection, offset by (4, -4).
    void _startPaste();
    int getMode() const { return mMode; }

    // ---- Files and test play (Screen_EditorFiles.cpp) -------------------------------------

    void loadLevel(const std::string& levelPath, const std::string& metaFilePath);
    // False when the metafile was not written; wroteEditorData tells of the groups' file.
    bool saveLevel(const std::string& path, bool& wroteEditorData);
    // False, writing nothing, without groups or when the write fails.
    bool saveEditorMetafile(const std::string& path);
    // The save command: both files under the user store and their copy requests. False,
    // shown to the player on the label, when a file was not written or not copied.
    bool saveToUserStore();
    void reloadLevel();
    void testPlay();
    // A name that joins into a path without leaving its folder.
    static bool isPlainName(const std::string& name);
    // Saves the document, indented, making its folder first, and frees it; false (logged)
    // when nothing was written.
    static bool writeDocument(const std::string& path, _xmlDoc* doc);

    World* getWorld() const { return mWorld.get(); }
    bool isLevelLoaded() const { return mLevelLoaded; }

protected:
    // A request's answer that must not reach a deleted editor.
    class Request;

    void _finishedLoadingWidgets(void* parameters) override;
    Vorlane::CallbackPtr _request(void (Screen_Editor::*method)(void*));

    void _drawWorld();
    void _drawSelection();
    void _drawLinks(InteractiveObject* object, const ObjectData& record);
    void _drawLine(const Vorlane::Vector2& from, const Vorlane::Vector2& to, const Vorlane::Color& colour);
    void _drawArrowhead(const Vorlane::Vector2& from, const Vorlane::Vector2& to, const Vorlane::Color& colour);
    bool _isShown(const ObjectData& record) const;
    Vorlane::Color _getObjectHilightColor(const InteractiveObject* object) const;
    void _selectGroupMembers(InteractiveObject* object);
    void _deselectGroupMembers(InteractiveObject* object);
    Vorlane::PropertyList _folderProperties() const;

    void _handleCanvasEvent(Vorlane::Widget_Canvas* canvas, const Vorlane::Widget::WidgetActionRet& action);
    void _anchorGesture(const Vorlane::Vector2& fingerPixels);
    void _dragSelection(const Vorlane::Vector2& current, const Vorlane::Vector2& previous);
    void _rotateOrZoom(Vorlane::Widget_Canvas* canvas);
    void _gotDefaultPropertiesNewObject(void* parameters);
    InteractiveObject* _makeObject(const std::string& type, std::string& baseName);
    std::string _getOpenObjectName(const std::string& baseName);
    void _deleteSelection();
    void _moveToFront(bool front);
    void _selectAll();
    void _toggleGhost();
    void _toggleGroup();
    void _toggleSnap();
    void _togglePlatinum();
    void _togglePType();
    void _editObject();
    void _refreshButtons();
    bool _canLink() const;
    void _refreshLabel();
    void _setButtonTexture(int widgetId, const std::string& path);
    void _showWidget(int widgetId, bool shown);
    void _forgetReferencesTo(InteractiveObject* object);

    // The selection's objects by the part they play in a link; each the last one met.
    struct LinkRoles {
        InteractiveObject* receiving = nullptr;
        InteractiveObject* emitting = nullptr;
        InteractiveObject* lever = nullptr;
        InteractiveObject* converter = nullptr;
        InteractiveObject* balloon = nullptr;
        InteractiveObject* drainingFan = nullptr;
        InteractiveObject* ySwitch1 = nullptr;
        InteractiveObject* ySwitch2 = nullptr;
    };
    LinkRoles _sortSelection() const;
    void _toggleSpoutConnection(ObjectData& record, const InteractiveObject* target);
    void _paste();
    void _pressTrack(InteractiveObject* segment);
    // Drops the segment and leaves track mode; the track cannot be laid.
    void _refuseTrack(InteractiveObject* segment, const char* why);
    void _endPlacement();
    // addObject for a placement, which ends when the file gives no object.
    void _addPlacedObject(const std::string& file);
    // A new object while a track or a paste is being placed.
    void _continuePlacement(InteractiveObject* object);

    void _loadLevelPart2(void* parameters);
    void _gotDefaultProperties(void* parameters);
    void _loadedEditorData(void* parameters);
    void _addRecordFor(InteractiveObject* object);
    Vorlane::PropertyList _propertiesToWrite(ObjectData& record) const;
    // True when the level's file name and every folder can be joined into a path safely.
    bool _checkSavePath(const std::string& fileName) const;
    // True when the game answered that it copied the file.
    bool _requestCopy(const std::string& source, const std::string& destination);
    // Tells the player on the label that the level was not saved.
    void _showNotSaved();

    std::unique_ptr<World> mWorld;
    Vorlane::Vector2 mCameraPos;
    Vorlane::Vector2 mViewSize;
    Vorlane::SharedPtr<Vorlane::Texture> mBackgroundTexture;
    Vorlane::SharedPtr<Vorlane::Texture> mTargetTexture;
    Vorlane::SharedPtr<Vorlane::Texture> mLineTexture;
    std::string mLevelPath;
    int mMode;
    int mPlatinumFilter;
    std::vector<Vorlane::Vector2> mPlacementPositions;
    std::vector<float> mPasteAngles;
    std::vector<std::string> mPasteFiles;
    // Not owned.
    std::vector<InteractiveObject*> mPasteSources;
    float mTrackAngle;
    int mPlacementIndex;
    std::string mTrackKind;
    bool mPlacementDone;
    bool mIsTop;
    std::vector<ObjectData> mObjects;
    std::map<InteractiveObject*, SelectedObjData> mSelection;
    bool mRoomMarkerSelected;
    float mRotationTotal;
    bool mRotating;
    Vorlane::Vector2 mGrabOffset;
    bool mLevelLoaded;
    int mNextObjectNumber;
    // Not owned.
    InteractiveObject* mYSwitchAnchor;
    int mPlatinumTypeChoice;
    std::vector<std::string> mFolders;
    bool mSnap;
    std::vector<std::set<InteractiveObject*>> mGroups;
    std::vector<Vorlane::Color> mGroupColors;

private:
    std::vector<Vorlane::SharedPtr<Request>> mRequests;
};

}  // namespace Cascadoria
