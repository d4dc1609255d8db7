#pragma once

#include "Containers/SharedPtr.h"
#include "Graphics/GUI/Widget.h"
#include "Graphics/Textures/Texture.h"
#include "Math/Color.h"
#include "Math/Vector2.h"
#include "Utilities/Callback.h"

#include <map>
#include <string>
#include <vector>

struct _xmlDoc;
struct _xmlNode;

namespace Vorlane {

class WidgetManager;
class Widget_Label;

// Loads widget layout files (root `Widgets`) into a screen's widget manager. A file may name
// a `baseLayoutFile`, applied before it, to any depth; the deepest base is applied first and
// the requested file last, and the prototypes defined along the chain live until it ends.
// Every file is read through the file manager. One chain runs at a time: a load asked for
// while another chain waits on its files starts when that chain has ended. Static members
// only; loop thread only.
class WidgetHelper {
public:
    struct LoadPassThroughParams {
        // Not owned.
        WidgetManager* mgr;
        SharedPtr<Callback> callback;

        LoadPassThroughParams() : mgr(nullptr), callback() {}
        LoadPassThroughParams(WidgetManager* manager, SharedPtr<Callback> completion)
            : mgr(manager), callback(completion) {}
        LoadPassThroughParams(const LoadPassThroughParams& other) = default;
        LoadPassThroughParams& operator=(const LoadPassThroughParams& other) = default;
        ~LoadPassThroughParams() {}
    };

    // What the completion callback receives.
    struct FinishedLoadingWidgetsParameters {
        bool success;
        explicit FinishedLoadingWidgetsParameters(bool succeeded) : success(succeeded) {}
    };

    static const int numTextureTags = 13;
    // The texture attributes in the order in which a widget's first texture is looked for.
    static const std::string textureTags[numTextureTags];

    // The callback, when set, receives a FinishedLoadingWidgetsParameters; it may run before
    // this returns. A path whose load has not finished yet is refused and its callback is
    // never called.
    static void loadWidgetsXML(const std::string& path, WidgetManager* mgr, SharedPtr<Callback> callback);
    static void setTexturePath(const std::string& path) { texturePath = path; }
    static const std::string& getTexturePath() { return texturePath; }
    // Each widget's first texture, with the file's texture path in front; read straight from
    // the file system, without bases or prototypes. False when the file cannot be read or
    // its root is not `Widgets`.
    static bool getTextureNames(const std::string& path, std::vector<std::string>& names);
    static bool isLoadPending(const std::string& path) { return mCallbackMap.count(path) != 0; }
    // Whether layout entries of this kind make widgets (entries of other kinds are skipped).
    static bool canCreateKind(WidgetType type);

    static _xmlNode* _openXMLFile(const std::string& path);
    static void _closeXMLFile();

    // File-manager callbacks: the first finds the chain of bases, the second applies its files.
    static void _recurseFileReadCallback(void* result);
    static void _fileReadCallback(void* result);

    static void _createAndUpdateWidgetPrototypes(_xmlNode* root);
    // The new widget, or null when the entry updated a widget or was skipped.
    static Widget* _createBaseWidget(_xmlNode* node, Widget* parent, WidgetType type, WidgetManager* mgr);
    // Constructs the kind when `widget` is null; null for a kind the loader cannot make.
    static Widget* _createAndUpdateWidget(_xmlNode* node, Widget* parent, WidgetType type, int id,
                                          Vector2 position, Vector2 size, Widget* widget);
    static void _copyFromPrototype(_xmlNode* node, Widget* widget, Widget* prototype, Widget* parent,
                                   WidgetType type);
    static void _updateBaseWidget(_xmlNode* node, Widget* widget);

    // The kind attributes, one updater per kind with attributes of its own.
    static void _updateWidgetPushButton(_xmlNode* node, Widget* widget, Widget* parent);
    static void _updateWidgetCanvas(_xmlNode* node, Widget* widget, Widget* parent);
    static void _updateWidgetLabel(_xmlNode* node, Widget* widget, Widget* parent);
    static void _updateWidgetSlider(_xmlNode* node, Widget* widget, Widget* parent);
    static void _updateWidgetIconList(_xmlNode* node, Widget* widget, Widget* parent);
    static void _updateLabelPadding(_xmlNode* node, Widget_Label* label);
    static void _updateWidgetTimedButton(_xmlNode* node, Widget* widget, Widget* parent);
    static void _updateWidgetSpinner(_xmlNode* node, Widget* widget, Widget* parent);
    static void _updateWidgetColorPicker(_xmlNode* node, Widget* widget, Widget* parent);
    static void _updateWidgetToggle(_xmlNode* node, Widget* widget, Widget* parent);
    static void _updateWidgetProgressBar(_xmlNode* node, Widget* widget, Widget* parent);
    static void _updateWidgetMovingTextBox(_xmlNode* node, Widget* widget, Widget* parent);
    static void _updateWidgetSlideWheel(_xmlNode* node, Widget* widget, Widget* parent);

    static int _extractPriority(_xmlNode* node);
    static int _extractLayer(_xmlNode* node);
    static Widget* _extractParent(_xmlNode* node, WidgetManager* mgr);

    // `widget` is the widget the entry updates, or null.
    static Vector2 _parseSizeToScreen(_xmlNode* node, Widget* widget);
    static Vector2 _parsePositionToScreen(_xmlNode* node, Widget* parent, Vector2 size);
    static Vector2 _parseScreenCoordToScreen(_xmlNode* node, const std::string& name);
    static Vector2 _parseRealWorldToScreen(_xmlNode* node, const std::string& name);
    // Defaults when absent: empty, false, 0, -1 and grey.
    static std::string _parseString(_xmlNode* node, const std::string& name);
    static bool _parseBool(_xmlNode* node, const std::string& name);
    static float _parseFloat(_xmlNode* node, const std::string& name);
    static int _parseInt(_xmlNode* node, const std::string& name);
    static Color _parseColor(_xmlNode* node, const std::string& name);
    // The translation of a localisation key; empty for an absent or empty attribute.
    static std::string _parseLocalizedString(_xmlNode* node, const std::string& name);

    // Empty for an empty name; a name that does not load gives the texture manager's fallback.
    static SharedPtr<Texture> _getTexture(const std::string& name);
    static SharedPtr<Texture> _getTextureAttribute(_xmlNode* node, const std::string& attribute);
    static bool _getTextureName(_xmlNode* node, std::string& name);
    static void _getTextureNames(_xmlNode* node, std::vector<std::string>& names);

    static void _clearPrototypes();
    static Widget* _getPrototype(const std::string& name);

private:
    static void _startChain(const std::string& path);
    static void _readLayoutFile(const std::string& path, Callback::Function callback, bool platformTagged);
    // Removes the load's entry and the chain's state before the callback runs, so that a load
    // started from the callback begins afresh; then starts the next waiting load.
    static void _endChain(const std::string& key, bool success);
    static bool _isInChain(const std::string& path);
    static void _applyLayout(_xmlNode* root, WidgetManager* mgr);

    static std::map<std::string, LoadPassThroughParams> mCallbackMap;
    static std::vector<std::string> mFilesToRead;
    static std::map<std::string, Widget*> mPrototypes;
    static std::string texturePath;
    static _xmlDoc* currentDoc;
    // A chain is between its first read and its completion.
    static bool mChainRunning;
    // False once any file of the chain failed, a base as much as the requested file.
    static bool mChainSucceeded;
    static std::vector<std::string> mWaitingLoads;
};

}  // namespace Vorlane
