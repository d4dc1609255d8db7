/*
 * Builds widgets from XML layouts, each of which may name a base layout, and hands the new ones to
 * a WidgetManager. A load reads its files twice through callbacks: the first pass follows
 * baseLayoutFile down to the last base, the second applies the files from that base back up, so
 * the requested file has the last word. The file list, prototypes and texture prefix are static,
 * so one chain runs at a time and further requests wait. Each entry is constructed, copied from a
 * prototype and filled through a table of kinds; _endChain then frees the prototypes and reports
 * the result.
 */
#include "Graphics/GUI/WidgetHelper.h"

#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Canvas.h"
#include "Graphics/GUI/Widget_ClassicControls.h"
#include "Graphics/GUI/Widget_ColorPicker.h"
#include "Graphics/GUI/Widget_FingerCatcher.h"
#include "Graphics/GUI/Widget_Group.h"
#include "Graphics/GUI/Widget_IconList.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_MovingTextBox.h"
#include "Graphics/GUI/Widget_ProgressBar.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Graphics/GUI/Widget_ScrollableGroup.h"
#include "Graphics/GUI/Widget_ScrollableSet.h"
#include "Graphics/GUI/Widget_SlideWheel.h"
#include "Graphics/GUI/Widget_Slider.h"
#include "Graphics/GUI/Widget_Spinner.h"
#include "Graphics/GUI/Widget_TimedButton.h"
#include "Graphics/GUI/Widget_Toggle.h"
#include "Graphics/ScreenCoord.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "IO/XML.h"
#include "Text/StringHelper.h"
#include "Text/TextManager.h"
#include "Utilities/Assert.h"
#include "Utilities/Logger.h"
#include "Utilities/PlatformManager.h"

#include <libxml/tree.h>

#include <cmath>
#include <cstdio>
#include <initializer_list>

namespace Vorlane {

// Keyed by the requested path. An entry exists from the request until _endChain erases it, both
// for the running chain and for the loads that wait.
std::map<std::string, WidgetHelper::LoadPassThroughParams> WidgetHelper::mCallbackMap;
// Works as a stack: the first pass pushes each file as it is read, the second pops from the back.
// The front is the requested file until the very last pop, which is how the callbacks find their
// entry in mCallbackMap.
std::vector<std::string> WidgetHelper::mFilesToRead;
// Owns its widgets, which _clearPrototypes deletes. They live through a whole chain, so a layout
// can use or refine the prototypes that its bases defined.
std::map<std::string, Widget*> WidgetHelper::mPrototypes;
// Put before each name in _getTexture. Every applied layout replaces it with its own value, so
// textures resolve against the prefix of the file that names them.
std::string WidgetHelper::texturePath;
// Used only by the direct reading behind getTextureNames; the chained loads keep their documents
// in ReadLayout objects instead.
_xmlDoc* WidgetHelper::currentDoc = nullptr;
bool WidgetHelper::mChainRunning = false;
// Set to true when a chain starts. One unusable file turns it false for good, though the remaining
// files of the chain are still read and applied.
bool WidgetHelper::mChainSucceeded = true;
std::vector<std::string> WidgetHelper::mWaitingLoads;

// The order is a priority: _getTextureName takes the first of these attributes that has a value,
// so a widget with both texName and texBGName is represented by texName.
const std::string WidgetHelper::textureTags[WidgetHelper::numTextureTags] = {
    "texName",      "texNormalName",    "texHilightName", "texActiveName", "texInactiveName",
    "texBGName",    "texSwatchName",    "texSwatchHilightName", "texScrollBarName", "texIconHilightName",
    "texOnName",    "texOffName",       "texHandleName"};

namespace {

const char* const kRootName = "Widgets";

// How the loader makes, copies and fills one widget kind. A kind without attributes of its
// own has no updater.
struct WidgetKind {
    Widget* (*construct)(int id, Vector2 position, Vector2 size);
    void (*assign)(Widget* target, const Widget& source);
    void (*update)(_xmlNode* node, Widget* widget, Widget* parent);
};

template <typename Kind>
Widget* constructKind(int id, Vector2 position, Vector2 size) {
    // The widget is allocated here and passes to the caller: prototypes end up in mPrototypes,
    // layout widgets in the manager through addWidget.
    return new Kind(id, position, size);
}

// The casts are unchecked, so both widgets must really be of this Kind. _copyFromPrototype
// compares their types before it calls through the table.
template <typename Kind>
void assignKind(Widget* target, const Widget& source) {
    *static_cast<Kind*>(target) = static_cast<const Kind&>(source);
}

template <typename Kind>
WidgetKind kind(void (*update)(_xmlNode*, Widget*, Widget*)) {
    return WidgetKind{&constructKind<Kind>, &assignKind<Kind>, update};
}

// One entry per kind that layouts can create.
const std::map<WidgetType, WidgetKind>& widgetKinds() {
    // Built on the first call, so it does not depend on the order in which other static objects
    // are initialised. It covers each type in Widget::widgetEnumMap except WT_MANIPULATOR; a new
    // kind needs an entry in both tables before a layout can name it.
    static const std::map<WidgetType, WidgetKind> kinds = {
        {WT_CLASSIC_CONTROLS, kind<Widget_ClassicControls>(nullptr)},
        {WT_PUSH_BUTTON, kind<Widget_PushButton>(&WidgetHelper::_updateWidgetPushButton)},
        {WT_CANVAS, kind<Widget_Canvas>(&WidgetHelper::_updateWidgetCanvas)},
        {WT_LABEL, kind<Widget_Label>(&WidgetHelper::_updateWidgetLabel)},
        {WT_TIMED_BUTTON, kind<Widget_TimedButton>(&WidgetHelper::_updateWidgetTimedButton)},
        {WT_SPINNER, kind<Widget_Spinner>(&WidgetHelper::_updateWidgetSpinner)},
        {WT_COLOR_PICKER, kind<Widget_ColorPicker>(&WidgetHelper::_updateWidgetColorPicker)},
        {WT_TOGGLE, kind<Widget_Toggle>(&WidgetHelper::_updateWidgetToggle)},
        {WT_PROGRESS_BAR, kind<Widget_ProgressBar>(&WidgetHelper::_updateWidgetProgressBar)},
        {WT_MOVING_TEXT_BOX, kind<Widget_MovingTextBox>(&WidgetHelper::_updateWidgetMovingTextBox)},
        {WT_SLIDEWHEEL, kind<Widget_SlideWheel>(&WidgetHelper::_updateWidgetSlideWheel)},
        {WT_ICON_LIST, kind<Widget_IconList>(&WidgetHelper::_updateWidgetIconList)},
        {WT_SLIDER, kind<Widget_Slider>(&WidgetHelper::_updateWidgetSlider)},
        {WT_SCROLLABLE_SET, kind<Widget_ScrollableSet>(nullptr)},
        {WT_SCROLLABLE_GROUP, kind<Widget_ScrollableGroup>(nullptr)},
        {WT_GROUP, kind<Widget_Group>(nullptr)},
        {WT_FINGER_CATCHER, kind<Widget_FingerCatcher>(nullptr)},
    };
    return kinds;
}

const WidgetKind* findKind(WidgetType type) {
    auto found = widgetKinds().find(type);
    // The pointer stays valid for the rest of the run because the table is constant once built.
    return found == widgetKinds().end() ? nullptr : &found->second;
}

bool has(_xmlNode* node, const std::string& name) { return XML::attrExists(node, name); }

bool isElement(_xmlNode* node, const char* name) {
    // The children of an XML node include the text between the elements, so the node type is
    // tested before the name. The name comparison is case-sensitive.
    return node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

std::string stripTag(const std::string& path) {
    return PlatformManager::getInstancePtr()->stripPlatformSpecificFilename(path);
}

// The kind named by the entry's `type`; false for an absent or unknown name and for the
// manipulator, which layouts never create.
bool entryType(_xmlNode* node, WidgetType& type) {
    if (!has(node, "type") || !Widget::getWidgetTypeFromString(XML::parseString(node, "type"), type)) {
        return false;
    }
    return type != WT_MANIPULATOR;
}

// The pixel attribute when present, else the fraction attribute times `extent`; false when
// neither is there.
template <typename Value>
bool pixelsOrFraction(_xmlNode* node, const char* pixels, const char* fraction, Value extent,
                      Value (*read)(_xmlNode*, const std::string&), Value& out) {
    // Pixels win when both attributes are present. With an extent of 200, a fraction of 0.1 gives
    // 20; for Vector2 values the product is taken per component. `out` keeps its old value when
    // neither is there.
    if (has(node, pixels)) {
        out = read(node, pixels);
        return true;
    }
    if (has(node, fraction)) {
        out = read(node, fraction) * extent;
        return true;
    }
    return false;
}

// `font` when not empty, then the caption: the translation of the `text` key, replaced by
// `textNT` as written, each only when not empty.
template <typename Kind, typename Text>
void applyFontAndCaption(_xmlNode* node, Kind* widget, void (Kind::*setCaption)(Text)) {
    const std::string font = WidgetHelper::_parseString(node, "font");
    if (!font.empty()) {
        widget->setFont(font);
    }
    for (const std::string& caption :
         {WidgetHelper::_parseLocalizedString(node, "text"), WidgetHelper::_parseString(node, "textNT")}) {
        if (!caption.empty()) {
            (widget->*setCaption)(caption);
        }
    }
}

// Left, right, top and bottom from one attribute for all four (`all`) or one per side named
// `prefix` + L, R, T and B; 0 each when neither is given. Sides given without the others are
// an authoring error: reported, and the sides that were given still apply.
void readSidePadding(_xmlNode* node, const std::string& all, const std::string& prefix, float sides[4]) {
    for (int side = 0; side < 4; ++side) {
        sides[side] = 0.0f;
    }
    if (has(node, all)) {
        for (int side = 0; side < 4; ++side) {
            sides[side] = WidgetHelper::_parseFloat(node, all);
        }
        return;
    }
    if (!has(node, prefix + "L")) {
        return;
    }
    // The order of the names fixes the meaning of the array: index 0 is left, 1 right, 2 top and 3
    // bottom, the order in which callers pass it on to setPadding.
    const char* const names[4] = {"L", "R", "T", "B"};
    bool complete = true;
    for (int side = 0; side < 4; ++side) {
        complete = complete && has(node, prefix + names[side]);
        sides[side] = WidgetHelper::_parseFloat(node, prefix + names[side]);
    }
    if (!complete) {
        Logger::printf("Vorlane", Logger::ERROR,
                       "ERROR: To use separate padding for each side, you must assign padding to every side\n");
    }
}

// A size in millimetres, or when that is (0, 0) in screen coordinates, with the height made
// width / ratio when the aspect attribute is given.
Vector2 millimetresOrCoordinates(_xmlNode* node, const char* millimetres, const char* coordinates,
                                 const char* aspect) {
    const Vector2 real = WidgetHelper::_parseRealWorldToScreen(node, millimetres);
    // Zero stands for both an absent attribute and a written zero size, so either falls through to
    // the screen coordinates. A millimetre size that is used ignores the aspect attribute.
    if (real != Vector2(0.0f, 0.0f)) {
        return real;
    }
    Vector2 size = WidgetHelper::_parseScreenCoordToScreen(node, coordinates);
    if (has(node, aspect)) {
        const float ratio = XML::parseAspectRatio(node, aspect);
        // Rejects zero, negative, infinite and NaN ratios, which would spoil the division. A size
        // of (64, 10) with a ratio of 2 becomes (64, 32); with a rejected ratio it stays (64, 10).
        if (ratio > 0.0f && std::isfinite(ratio)) {
            size.y = size.x / ratio;
        }
    }
    return size;
}

// Case does not matter. Absent or unrecognised text gives WO_PORTRAIT_UP rather than an error.
WidgetOrientation orientationFromText(const std::string& text) {
    const std::string lower = StringHelper::toLower(text);
    if (lower == "portrait_down") {
        return WO_PORTRAIT_DOWN;
    }
    if (lower == "landscape_down") {
        return WO_LANDSCAPE_DOWN;
    }
    return lower == "landscape_up" ? WO_LANDSCAPE_UP : WO_PORTRAIT_UP;
}

// A parsed buffer of a read result, freed with the object; the buffer is the receiver's.
class ReadLayout {
public:
    // A file that could not be read is logged by name; the chain still completes without it.
    explicit ReadLayout(FileManager::ReadFileCallbackParameters& read) : mRead(read), mDoc(nullptr), mRoot(nullptr) {
        mRoot = XML::loadReadFile(read.path, read.buffer, read.length, kRootName, mDoc);
    }
    // Clears the pointer in the read result as well, since mRead refers to the caller's own
    // structure and would otherwise be left pointing at freed memory.
    ~ReadLayout() {
        XML::cleanupDoc(mDoc);
        delete[] mRead.buffer;
        mRead.buffer = nullptr;
    }
    // A copy would release the same document and the same buffer a second time.
    ReadLayout(const ReadLayout&) = delete;
    ReadLayout& operator=(const ReadLayout&) = delete;

    // Separates a file that could not be read, which has no buffer, from one that was read but
    // yields no usable root. Only the second makes a chain fail.
    bool arrived() const { return mRead.buffer != nullptr; }
    // The nodes belong to the document, so they must not be used after this object is gone.
    _xmlNode* root() const { return mRoot; }

private:
    FileManager::ReadFileCallbackParameters& mRead;
    _xmlDoc* mDoc;
    _xmlNode* mRoot;
};

}  // namespace

// Returns before the widgets exist; the callback tells when the chain is done. A second request
// for a path that is running or waiting is dropped with a warning, and its callback is not kept.
// The path should come without a platform tag, because the entry is looked up again by the
// stripped name.
void WidgetHelper::loadWidgetsXML(const std::string& path, WidgetManager* mgr, SharedPtr<Callback> callback) {
    VORLANE_ASSERT(mgr);
    if (mCallbackMap.count(path)) {
        Logger::printf("Vorlane", Logger::WARN, "Already trying to load widget file: %s\n", path.c_str());
        return;
    }
    // Registered before the read begins, since the callbacks get only the read result and find the
    // manager and the caller's callback through this entry.
    mCallbackMap[path] = LoadPassThroughParams(mgr, callback);
    // The file list and prototypes serve one chain, so a second one running alongside would mix
    // its files into the first.
    if (mChainRunning) {
        mWaitingLoads.push_back(path);
        return;
    }
    _startChain(path);
}

bool WidgetHelper::canCreateKind(WidgetType type) { return findKind(type) != nullptr; }

// Expects an empty file list and no prototypes, which is the state _endChain leaves behind.
void WidgetHelper::_startChain(const std::string& path) {
    mChainRunning = true;
    mChainSucceeded = true;
    _readLayoutFile(path, &WidgetHelper::_recurseFileReadCallback, true);
}

// Only the requested file is read as PP_TAGGED. Bases are read by the name written in the layout,
// and the second pass uses the paths that the first pass reported, so both of those are PP_EXACT.
void WidgetHelper::_readLayoutFile(const std::string& path, Callback::Function callback, bool platformTagged) {
    FileManager::getInstancePtr()->readFile(path, CallbackPtr(new Callback(callback)), PropertyList(),
                                            platformTagged ? FileManager::PP_TAGGED : FileManager::PP_EXACT);
}

// Compares without platform tags, because the first file's reported path may carry one while a
// baseLayoutFile attribute names the same file without it.
bool WidgetHelper::_isInChain(const std::string& path) {
    const std::string stripped = stripTag(path);
    for (const std::string& file : mFilesToRead) {
        if (stripTag(file) == stripped) {
            return true;
        }
    }
    return false;
}

// First pass, which applies nothing. If A names B and B names C, the list grows to A, B, C; C has
// no base, so it is popped and read again by _fileReadCallback. A file that cannot be read has no
// root and thus ends the descent in the same way.
void WidgetHelper::_recurseFileReadCallback(void* result) {
    auto* read = static_cast<FileManager::ReadFileCallbackParameters*>(result);
    mFilesToRead.push_back(read->path);
    std::string next;
    {
        // The inner block releases the document and buffer before the next read is started, so
        // `next` is copied out as a string.
        ReadLayout layout(*read);
        if (layout.root() && has(layout.root(), "baseLayoutFile")) {
            next = XML::parseString(layout.root(), "baseLayoutFile");
        }
    }
    if (!next.empty() && _isInChain(next)) {
        // Following it would read the same files for ever.
        Logger::printf("Vorlane", Logger::ERROR,
                       "Widget layout %s names %s as its base, which is already in its chain of bases; "
                       "the load of %s fails\n",
                       read->path.c_str(), next.c_str(), mFilesToRead.front().c_str());
        // The front of the list is the requested file, so this finds the caller's entry and
        // reports the failure. Nothing has been applied at this point, as the second pass has not
        // begun.
        _endChain(stripTag(mFilesToRead.front()), false);
        return;
    }
    if (!next.empty()) {
        _readLayoutFile(next, &WidgetHelper::_recurseFileReadCallback, false);
        return;
    }
    // Taken off before it is read, so that an empty list in _fileReadCallback means that the file
    // in hand is the last one.
    const std::string deepest = mFilesToRead.back();
    mFilesToRead.pop_back();
    _readLayoutFile(deepest, &WidgetHelper::_fileReadCallback, false);
}

// Second pass: applies one file, then asks for the next from the back of the list. For A, B, C it
// runs for C, then B, then A, so later files override widgets and prototypes set up by their
// bases.
void WidgetHelper::_fileReadCallback(void* result) {
    auto* read = static_cast<FileManager::ReadFileCallbackParameters*>(result);
    // During the last read the list is empty and the file in hand is the requested one, so its own
    // path gives the key. Before that the front of the list does.
    const std::string key = stripTag(mFilesToRead.empty() ? read->path : mFilesToRead.front());
    auto entry = mCallbackMap.find(key);
    {
        ReadLayout layout(*read);
        // Without an entry there is no manager to add widgets to, so the file is not applied and
        // the chain counts as failed.
        if (entry == mCallbackMap.end()) {
            mChainSucceeded = false;
        } else if (layout.arrived() && !layout.root()) {
            Logger::printf("Vorlane", Logger::ERROR, "Widget layout %s is not a layout; nothing of it applied\n",
                           read->path.c_str());
            mChainSucceeded = false;
        } else if (layout.root()) {
            _applyLayout(layout.root(), entry->second.mgr);
        }
    }
    if (mFilesToRead.empty()) {
        _endChain(key, mChainSucceeded);
        return;
    }
    const std::string next = mFilesToRead.back();
    mFilesToRead.pop_back();
    _readLayoutFile(next, &WidgetHelper::_fileReadCallback, false);
}

// Common exit for success and failure. The shared state is cleared first because the callback may
// itself call loadWidgetsXML, which then has to find an idle loader.
void WidgetHelper::_endChain(const std::string& key, bool success) {
    mFilesToRead.clear();
    _clearPrototypes();
    mChainRunning = false;
    auto entry = mCallbackMap.find(key);
    if (entry != mCallbackMap.end()) {
        // The copy keeps the callback alive once its entry is erased. Erasing before the call lets
        // the callback request the same path again without being turned away as a duplicate.
        SharedPtr<Callback> callback = entry->second.callback;
        mCallbackMap.erase(entry);
        if (callback) {
            // Lives on the stack, so the receiver can use the result only during the call.
            FinishedLoadingWidgetsParameters finished(success);
            callback->invoke(&finished);
        }
    }
    // Waiting loads start in the order of their requests. The flag is tested each time round: the
    // loop stops once a chain is under way and goes on only if the one just started has already
    // ended. A chain started by the callback above also holds the queue back.
    while (!mChainRunning && !mWaitingLoads.empty()) {
        // Copied out, because erasing the first element would leave a reference to it invalid.
        const std::string path = mWaitingLoads.front();
        mWaitingLoads.erase(mWaitingLoads.begin());
        _startChain(path);
    }
}

void WidgetHelper::_applyLayout(_xmlNode* root, WidgetManager* mgr) {
    // Set before any entry is handled, since the prototypes and widgets below load their textures
    // through it.
    texturePath = _parseString(root, "texturePath");
    Logger::printf("Vorlane", Logger::DEBUG, "root element: %s\n", reinterpret_cast<const char*>(root->name));
    // All prototypes of the file come before its widgets, so a widget may use one that is defined
    // further down. Among the widgets the order matters: a parent must stand above its children.
    _createAndUpdateWidgetPrototypes(root);
    Logger::printf("Vorlane", Logger::DEBUG, "WidgetHelper loadWidgetsXML - parsing widgets\n");
    for (_xmlNode* node = root->children; node; node = node->next) {
        if (node->type != XML_ELEMENT_NODE) {
            continue;
        }
        Logger::printf("Vorlane", Logger::DEBUG, "node name: %s\n", reinterpret_cast<const char*>(node->name));
        if (!isElement(node, "Widget")) {
            continue;
        }
        Logger::printf("Vorlane", Logger::DEBUG, "WidgetHelper loadWidgetsXML - found widget\n");
        WidgetType type;
        if (!entryType(node, type)) {
            Logger::printf("Vorlane", Logger::WARN, "Widget entry of unknown type '%s' skipped\n",
                           XML::parseString(node, "type").c_str());
            continue;
        }
        Widget* created = _createBaseWidget(node, _extractParent(node, mgr), type, mgr);
        // Null stands for an entry that failed as well as for one that changed an existing widget.
        // The latter is already with the manager and must not be added twice, so its priority
        // attribute has no effect here.
        if (created) {
            mgr->addWidget(created, _extractPriority(node));
        }
    }
}

void WidgetHelper::_createAndUpdateWidgetPrototypes(_xmlNode* root) {
    for (_xmlNode* node = root->children; node; node = node->next) {
        if (!isElement(node, "WidgetPrototype")) {
            continue;
        }
        const std::string name = _parseString(node, "name");
        Logger::printf("Vorlane", Logger::DEBUG, "Loading widget prototype: %s\n", name.c_str());
        WidgetType type;
        if (!entryType(node, type)) {
            continue;
        }
        // A prototype of the same name and type, perhaps from a base layout, is updated in place:
        // attributes that the new entry leaves out generally keep their earlier values, apart from
        // those that a kind's updater sets on each pass.
        Widget* existing = _getPrototype(name);
        if (existing && existing->getWidgetType() != type) {
            // Applying one kind's attributes to an object of another kind would corrupt it.
            Logger::printf("Vorlane", Logger::WARN, "Widget prototype %s redefined as another kind; replaced\n",
                           name.c_str());
            delete existing;
            mPrototypes.erase(name);
            existing = nullptr;
        }
        const Vector2 size = _parseSizeToScreen(node, existing);
        const Vector2 position = _parsePositionToScreen(node, nullptr, size);
        // Prototypes get id -1 and no parent. They are not handed to the manager and serve only as
        // a source for copies. An entry may itself name a prototype, provided that one was defined
        // earlier.
        Widget* prototype = _createAndUpdateWidget(node, nullptr, type, -1, position, size, existing);
        if (prototype) {
            // When the prototype was updated in place this stores the same pointer again, so
            // nothing leaks.
            mPrototypes[name] = prototype;
        }
    }
}

// Decides by id whether an entry creates or overrides. If a base layout made push button 7, an
// entry with id 7 of the same type changes that button; a different type is refused. Entries
// without an id get -1 and create a new widget.
Widget* WidgetHelper::_createBaseWidget(_xmlNode* node, Widget* parent, WidgetType type, WidgetManager* mgr) {
    const int id = _parseInt(node, "id");
    Widget* existing = id >= 0 ? mgr->getWidget(id) : nullptr;
    if (existing && existing->getWidgetType() != type) {
        Logger::printf("Vorlane", Logger::ERROR, "Error: trying to override a widget using a different widget type!!\n");
        return nullptr;
    }
    // The size comes first because the position depends on it: positions are centres, and
    // justification moves them by half the size.
    const Vector2 size = _parseSizeToScreen(node, existing);
    const Vector2 position = _parsePositionToScreen(node, parent, size);
    Widget* widget = _createAndUpdateWidget(node, parent, type, id, position, size, existing);
    // Returns only what the caller still has to add to the manager.
    return existing ? nullptr : widget;
}

// Shared by widgets and prototypes. The order gives the precedence: constructor, then prototype,
// then the attributes of the kind, then the common ones. `parent` is used only to work out
// positions.
Widget* WidgetHelper::_createAndUpdateWidget(_xmlNode* node, Widget* parent, WidgetType type, int id,
                                             Vector2 position, Vector2 size, Widget* widget) {
    const WidgetKind* kindOf = findKind(type);
    if (!kindOf) {
        Logger::printf("Vorlane", Logger::ERROR, "Widget %d: layouts cannot make widgets of kind %d yet; skipped\n",
                       id, static_cast<int>(type));
        return nullptr;
    }
    // An override that gives neither attribute keeps its place and size here; the values passed in
    // were computed regardless and are then ignored.
    if (widget) {
        if (has(node, "pos")) {
            widget->setLocalPosition(position);
        }
        if (has(node, "size")) {
            widget->setBaseSize(size);
        }
    } else {
        widget = kindOf->construct(id, position, size);
        // Only a new widget takes over a prototype. Doing so for an existing one would wipe out
        // what earlier layouts had set.
        Widget* prototype = _getPrototype(_parseString(node, "prototype"));
        if (prototype) {
            _copyFromPrototype(node, widget, prototype, parent, type);
        }
    }
    // Called with the widget as a Widget pointer, which the updater casts back to its kind without
    // a check. That holds because the table entry was chosen by the type the widget was made with
    // or compared to.
    if (kindOf->update) {
        kindOf->update(node, widget, parent);
    }
    _updateBaseWidget(node, widget);
    return widget;
}

void WidgetHelper::_copyFromPrototype(_xmlNode* node, Widget* widget, Widget* prototype, Widget* parent,
                                      WidgetType type) {
    // The assignment below casts both sides to one kind, so a mismatch has to stop here. The
    // widget then goes on with its constructor values and the entry's own attributes.
    if (prototype->getWidgetType() != type) {
        Logger::printf("Vorlane", Logger::ERROR,
                       "Error! widget and its prototype are different types: %d is %d, prototype is %d\n",
                       widget->getWidgetNameAsInt(), static_cast<int>(type),
                       static_cast<int>(prototype->getWidgetType()));
        return;
    }
    findKind(type)->assign(widget, *prototype);
    // The assignment has replaced the geometry given to the constructor with that of the
    // prototype, so the entry's own position and size have to be applied again.
    const Vector2 size = _parseSizeToScreen(node, nullptr);
    const Vector2 position = _parsePositionToScreen(node, parent, size);
    if (has(node, "pos")) {
        widget->setLocalPosition(position);
    }
    if (has(node, "size")) {
        widget->setBaseSize(size);
    }
}

// Runs after the updater of the kind and touches only what the entry names, so an override without
// `visible` leaves a hidden widget hidden.
void WidgetHelper::_updateBaseWidget(_xmlNode* node, Widget* widget) {
    if (has(node, "visible")) {
        widget->setVisible(_parseBool(node, "visible"));
    }
    if (has(node, "enabled")) {
        widget->setEnabled(_parseBool(node, "enabled"));
    }
    if (has(node, "orientation")) {
        widget->setOrientation(orientationFromText(_parseString(node, "orientation")));
    }
    if (has(node, "layer")) {
        widget->setLayer(_extractLayer(node));
    }
}

void WidgetHelper::_updateWidgetPushButton(_xmlNode* node, Widget* widget, Widget*) {
    auto* button = static_cast<Widget_PushButton*>(widget);
    if (has(node, "texNormalName")) {
        button->setTexture(_getTextureAttribute(node, "texNormalName"));
    }
    if (has(node, "texHilightName")) {
        button->setHilightTexture(_getTextureAttribute(node, "texHilightName"));
    }
    applyFontAndCaption(node, button, &Widget_PushButton::setDisplayText);
    if (has(node, "reactOnDown")) {
        button->setReactOnDown(_parseBool(node, "reactOnDown"));
    }
    if (has(node, "angleDegrees")) {
        button->setRotation(_parseFloat(node, "angleDegrees"));
    }
    // Colours the texture and the caption alike. textHilightColorRGB is read further down so that
    // it can replace the caption's part.
    if (has(node, "hilightColorRGB")) {
        button->setHilightColor(_parseColor(node, "hilightColorRGB"));
        button->setTextHilightColor(_parseColor(node, "hilightColorRGB"));
    }
    if (has(node, "textColorRGB")) {
        button->setTextDisplayColor(_parseColor(node, "textColorRGB"));
    }
    if (has(node, "textHilightColorRGB")) {
        button->setTextHilightColor(_parseColor(node, "textHilightColorRGB"));
    }
    if (has(node, "disabledColorRGB")) {
        button->setDisabledColor(_parseColor(node, "disabledColorRGB"));
    }
    if (has(node, "disabledTextColorRGB")) {
        button->setDisabledTextColor(_parseColor(node, "disabledTextColorRGB"));
    }
    // Taken after position and size have been applied, because the relative paddings and offsets
    // are fractions of this size.
    const Vector2 size = button->getSize();
    if (has(node, "edgePadding")) {
        const float padding = _parseFloat(node, "edgePadding");
        button->setEdgePadding(Vector2(padding, padding));
    } else if (has(node, "edgePaddingRelative")) {
        button->setEdgePadding(size * _parseFloat(node, "edgePaddingRelative"));
    }
    // Read back from the button so that each axis can be changed alone. On a button 200 wide with
    // edgePadding 8, an edgePaddingRelativeH of 0.1 gives (20, 8).
    Vector2 padding = button->getEdgePadding();
    if (pixelsOrFraction(node, "edgePaddingH", "edgePaddingRelativeH", size.x, &XML::parseFloat, padding.x)) {
        button->setEdgePadding(padding);
    }
    if (pixelsOrFraction(node, "edgePaddingV", "edgePaddingRelativeV", size.y, &XML::parseFloat, padding.y)) {
        button->setEdgePadding(padding);
    }
    Vector2 offset;
    if (pixelsOrFraction(node, "textOffset", "textOffsetRelative", size, &XML::parseVector2, offset)) {
        button->setTextOffset(offset);
    }
    if (pixelsOrFraction(node, "textHilightOffset", "textHilightOffsetRelative", size, &XML::parseVector2, offset)) {
        button->setTextHilightOffset(offset);
    }
}

void WidgetHelper::_updateWidgetLabel(_xmlNode* node, Widget* widget, Widget*) {
    auto* label = static_cast<Widget_Label*>(widget);
    applyFontAndCaption(node, label, &Widget_Label::setText);
    if (has(node, "texBGName")) {
        label->setBGTexture(_getTextureAttribute(node, "texBGName"));
    }
    const std::string valign = StringHelper::toLower(_parseString(node, "valign"));
    // An absent attribute keeps the present alignment, while a value other than top or bottom
    // centres the text. halign follows the same rule.
    if (!valign.empty()) {
        label->setVAlignment(valign == "top"      ? Widget_Label::VA_TOP
                             : valign == "bottom" ? Widget_Label::VA_BOTTOM
                                                  : Widget_Label::VA_CENTER);
    }
    const std::string halign = StringHelper::toLower(_parseString(node, "halign"));
    if (!halign.empty()) {
        label->setHAlignment(halign == "left"    ? Widget_Label::HA_LEFT
                             : halign == "right" ? Widget_Label::HA_RIGHT
                                                 : Widget_Label::HA_CENTER);
    }
    _updateLabelPadding(node, label);
    if (has(node, "angleDegrees")) {
        label->setRotation(_parseFloat(node, "angleDegrees"));
    }
    if (has(node, "bgBlendColorRGBA")) {
        label->setBGColorBlend(XML::parseColor8bitRGBA(node, "bgBlendColorRGBA"));
    }
    if (has(node, "numTiles")) {
        const Vector2 tiles = XML::parseVector2(node, "numTiles");
        if (has(node, "tileForceAspect")) {
            label->setTile(tiles, XML::parseAspectRatio(node, "tileForceAspect"));
        } else {
            label->setTile(tiles);
        }
        // Read only together with numTiles, so a tileOffset on its own has no effect.
        if (has(node, "tileOffset")) {
            label->setTileOffset(XML::parseVector2(node, "tileOffset"));
        }
    }
    if (has(node, "textColorRGB")) {
        label->setTextDisplayColor(_parseColor(node, "textColorRGB"));
    }
    const float textScale = _parseFloat(node, "textScale");
    // Zero is also what an absent attribute gives, so it means no change.
    if (textScale != 0.0f) {
        label->setTextScale(textScale);
    }
}

void WidgetHelper::_updateLabelPadding(_xmlNode* node, Widget_Label* label) {
    // Left, right, top, bottom; later attributes override earlier ones side by side.
    float sides[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    bool any = false;
    // Each call overwrites just the sides listed. With textPadding 10, paddingL 4 and paddingH 6,
    // the left side goes 10, 4, 6 and the result is 6, 6, 10, 10.
    const auto apply = [&](const char* name, std::initializer_list<int> which) {
        if (has(node, name)) {
            for (int side : which) {
                sides[side] = _parseFloat(node, name);
            }
            any = true;
        }
    };
    apply("textPadding", {0, 1, 2, 3});
    apply("paddingL", {0});
    apply("paddingR", {1});
    apply("paddingT", {2});
    apply("paddingB", {3});
    apply("paddingV", {2, 3});
    apply("paddingH", {0, 1});
    // One attribute is enough to replace all four sides: paddingL 5 alone gives 5, 0, 0, 0.
    // Without any of them the label keeps its padding.
    if (any) {
        label->setPadding(sides[0], sides[1], sides[2], sides[3]);
    }
}

void WidgetHelper::_updateWidgetCanvas(_xmlNode* node, Widget* widget, Widget*) {
    auto* canvas = static_cast<Widget_Canvas*>(widget);
    // Both thresholds share one setter, so each attribute passes the other value back as it
    // currently is; either may be given alone.
    if (has(node, "tapDuration")) {
        canvas->setTapThresholds(_parseFloat(node, "tapDuration"), canvas->getTapDistance());
    }
    if (has(node, "tapDistance")) {
        canvas->setTapThresholds(canvas->getTapDuration(), _parseFloat(node, "tapDistance"));
    }
}

void WidgetHelper::_updateWidgetTimedButton(_xmlNode* node, Widget* widget, Widget*) {
    auto* button = static_cast<Widget_TimedButton*>(widget);
    // Set on every pass: an attribute that is absent hands over an empty texture, or 0 for
    // maxTime, instead of leaving the earlier value out of the call.
    button->setActiveTexture(_getTextureAttribute(node, "texActiveName"));
    button->setInactiveTexture(_getTextureAttribute(node, "texInactiveName"));
    button->setMaxTime(_parseFloat(node, "maxTime"));
}

void WidgetHelper::_updateWidgetSpinner(_xmlNode* node, Widget* widget, Widget*) {
    static_cast<Widget_Spinner*>(widget)->setTexture(_getTextureAttribute(node, "texName"));
}

void WidgetHelper::_updateWidgetColorPicker(_xmlNode* node, Widget* widget, Widget*) {
    auto* picker = static_cast<Widget_ColorPicker*>(widget);
    picker->setColumnCount(_parseInt(node, "columnCount"));
    picker->setRowCount(_parseInt(node, "rowCount"));
    picker->setEdgeAmount(_parseFloat(node, "edgeAmount"));
    // Read as a float and cut towards zero, so 4.7 becomes 4.
    picker->setEdgePadding(static_cast<int>(_parseFloat(node, "edgePadding")));
    picker->setBGTexture(_getTextureAttribute(node, "texBGName"));
    picker->setSwatchTexture(_getTextureAttribute(node, "texSwatchName"));
    picker->setSwatchHilightTexture(_getTextureAttribute(node, "texSwatchHilightName"));
    picker->setFireOnUp(_parseBool(node, "fireOnUp"));
}

void WidgetHelper::_updateWidgetToggle(_xmlNode* node, Widget* widget, Widget*) {
    auto* toggle = static_cast<Widget_Toggle*>(widget);
    if (has(node, "font")) {
        toggle->setFont(_parseString(node, "font"));
    }
    if (has(node, "textOn")) {
        toggle->setTextOn(_parseString(node, "textOn"));
    }
    if (has(node, "textOff")) {
        toggle->setTextOff(_parseString(node, "textOff"));
    }
    if (has(node, "texOnName")) {
        toggle->setTextureOn(_getTextureAttribute(node, "texOnName"));
    }
    if (has(node, "texOffName")) {
        toggle->setTextureOff(_getTextureAttribute(node, "texOffName"));
    }
    if (has(node, "align")) {
        // Only leftright, in any case, selects TA_LEFTRIGHT; every other value gives TA_RIGHT.
        const bool leftRight = StringHelper::toLower(_parseString(node, "align")) == "leftright";
        toggle->setAlignment(leftRight ? Widget_Toggle::TA_LEFTRIGHT : Widget_Toggle::TA_RIGHT);
    }
    if (has(node, "textColorRGB")) {
        toggle->setTextDisplayColor(_parseColor(node, "textColorRGB"));
    }
    if (has(node, "textScale")) {
        const float scale = _parseFloat(node, "textScale");
        // A zero scale would make the text vanish, so it is taken as 1.
        toggle->setTextScale(scale == 0.0f ? 1.0f : scale);
    }
    if (has(node, "startOn")) {
        toggle->setOn(_parseBool(node, "startOn"), false);
    }
}

void WidgetHelper::_updateWidgetProgressBar(_xmlNode* node, Widget* widget, Widget*) {
    auto* bar = static_cast<Widget_ProgressBar*>(widget);
    std::vector<std::string> names;
    _getTextureNames(node, names);
    // The textures go by position: texName0 is the background and texName1 the fill. An empty one
    // leaves the bar's present texture in place.
    SharedPtr<Texture> background = names.size() > 0 ? _getTexture(names[0]) : SharedPtr<Texture>();
    SharedPtr<Texture> fill = names.size() > 1 ? _getTexture(names[1]) : SharedPtr<Texture>();
    if (background) {
        bar->setBGTexture(background);
    }
    if (fill) {
        bar->setFillTexture(fill);
    }
    float sides[4];
    readSidePadding(node, "fillPadding", "fillPadding", sides);
    // Padding, fill mode and repeat step are set whether or not they are given, so an override
    // that omits them returns the bar to its defaults: no padding, FM_CLIP and a step of 0.1.
    bar->setPadding(sides[0], sides[1], sides[2], sides[3]);
    const std::string mode = _parseString(node, "fillMode");
    bar->setFillMode(mode == "stretch"  ? Widget_ProgressBar::FM_STRETCH
                     : mode == "repeat" ? Widget_ProgressBar::FM_REPEAT
                                        : Widget_ProgressBar::FM_CLIP);
    bar->setRepeatStep(has(node, "repeatStep") ? _parseFloat(node, "repeatStep") : 0.1f);
}

void WidgetHelper::_updateWidgetMovingTextBox(_xmlNode* node, Widget* widget, Widget*) {
    auto* box = static_cast<Widget_MovingTextBox*>(widget);
    box->setBGTexture(_getTextureAttribute(node, "texBGName"));
    const std::string font = _parseString(node, "font");
    // The font, direction, padding and text colour fall back to fixed defaults on every pass, so
    // an override has to repeat the ones it wants to keep. Speed, background blend and text scale
    // change only when given.
    box->setFont(font.empty() ? "normal" : font);
    const std::string direction = StringHelper::toLower(_parseString(node, "textMoveDirection"));
    box->setMovementDirection(direction == "right"  ? Widget_MovingTextBox::MD_RIGHT
                              : direction == "up"   ? Widget_MovingTextBox::MD_UP
                              : direction == "down" ? Widget_MovingTextBox::MD_DOWN
                                                    : Widget_MovingTextBox::MD_LEFT);
    float sides[4];
    readSidePadding(node, "textPadding", "textPadding", sides);
    box->setPadding(sides[0], sides[1], sides[2], sides[3]);
    const float speed = _parseFloat(node, "speed");
    // Tests the magnitude, so negative speeds are accepted, while zero or an absent attribute
    // leaves the speed alone.
    if (std::fabs(speed) >= 0.000001f) {
        box->setSpeed(speed);
    }
    box->setTextDisplayColor(has(node, "textColorRGB") ? _parseColor(node, "textColorRGB") : Color::Black);
    if (has(node, "bgBlendColorRGB")) {
        box->setBGColorBlend(_parseColor(node, "bgBlendColorRGB"));
    }
    const float textScale = _parseFloat(node, "textScale");
    if (textScale != 0.0f) {
        box->setTextScale(textScale);
    }
}

void WidgetHelper::_updateWidgetSlideWheel(_xmlNode* node, Widget* widget, Widget*) {
    auto* wheel = static_cast<Widget_SlideWheel*>(widget);
    wheel->setTexture(_getTextureAttribute(node, "texName"));
    if (has(node, "uv_scale")) {
        wheel->setUVScale(XML::parseVector2(node, "uv_scale"));
    }
    if (has(node, "warp_uv")) {
        wheel->setUVWarping(_parseBool(node, "warp_uv"));
    }
    // All four sides are set together on each pass; one that is not given becomes 0.
    wheel->setPadding(_parseFloat(node, "paddingL"), _parseFloat(node, "paddingR"), _parseFloat(node, "paddingT"),
                      _parseFloat(node, "paddingB"));
}

void WidgetHelper::_updateWidgetSlider(_xmlNode* node, Widget* widget, Widget*) {
    auto* slider = static_cast<Widget_Slider*>(widget);
    if (has(node, "texBGName")) {
        slider->setBGTexture(_getTextureAttribute(node, "texBGName"));
    }
    if (has(node, "texHandleName")) {
        slider->setHandleTexture(_getTextureAttribute(node, "texHandleName"));
    }
    if (has(node, "texStepName")) {
        slider->setStepTexture(_getTextureAttribute(node, "texStepName"));
        // Naming a step texture also switches the drawing of steps on; no separate attribute does
        // that here.
        slider->setDrawSteps(true);
    }
    if (has(node, "texLineName")) {
        slider->setLineTexture(_getTextureAttribute(node, "texLineName"));
    }
    if (has(node, "minSlideVal")) {
        slider->setMinSlide(_parseFloat(node, "minSlideVal"));
    }
    if (has(node, "maxSlideVal")) {
        slider->setMaxSlide(_parseFloat(node, "maxSlideVal"));
    }
    if (has(node, "slideStep")) {
        slider->setStepSlide(_parseFloat(node, "slideStep"));
    }
    if (has(node, "handleSizeMM") || has(node, "handleSize")) {
        slider->setHandleSize(millimetresOrCoordinates(node, "handleSizeMM", "handleSize", "forceHandleAspect"));
    }
    if (has(node, "stepSizeMM") || has(node, "stepSize")) {
        slider->setStepSize(millimetresOrCoordinates(node, "stepSizeMM", "stepSize", "forceStepAspect"));
    }
    if (has(node, "handleAngle")) {
        // The layout gives degrees and the slider gets radians: 90 is passed on as about 1.5708.
        slider->setHandleAngle(_parseFloat(node, "handleAngle") * 0.017453292f);
    }
}

void WidgetHelper::_updateWidgetIconList(_xmlNode* node, Widget* widget, Widget* parent) {
    auto* list = static_cast<Widget_IconList*>(widget);
    const Vector2 iconSize = millimetresOrCoordinates(node, "iconSizeMM", "iconSize", "forceIconAspect");
    const int columns = _parseInt(node, "iconsPerRow");
    const int heightMM = _parseInt(node, "listHeightMM");
    // An absent listHeightMM reads as -1, which selects listHeight, a fraction of the screen
    // height: 0.5 on a screen 1080 high gives 540. An explicit 0 counts as given in millimetres.
    const float height = heightMM >= 0
                             ? ScreenCoord::screenSizeFromRealWorldSize(Vector2(0.0f, static_cast<float>(heightMM))).y
                             : _parseFloat(node, "listHeight") * ScreenCoord::getScreenResolution().y;
    // Placed again using the size of one icon, replacing the position worked out from the entry's
    // general size. This happens on every pass, with or without a pos attribute.
    list->setLocalPosition(_parsePositionToScreen(node, parent, iconSize));
    list->setIconListSizes(iconSize, columns, static_cast<int>(height), _parseInt(node, "edgePadding"),
                           _parseInt(node, "iconPadding"));
    list->setBGTexture(_getTextureAttribute(node, "texBGName"));
    list->setScrollBarTexture(_getTextureAttribute(node, "texScrollBarName"));
    list->setIconHilightTexture(_getTextureAttribute(node, "texIconHilightName"));
    char name[32];
    for (int n = 0;; ++n) {
        std::snprintf(name, sizeof(name), "icon%d", n);
        SharedPtr<Texture> icon = _getTextureAttribute(node, name);
        // Icons are numbered from 0 without gaps: with icon0, icon1 and icon3, the list ends after
        // icon1. The number also goes to addIcon as the icon's own.
        if (!icon) {
            break;
        }
        list->addIcon(icon, n);
    }
}

int WidgetHelper::_extractPriority(_xmlNode* node) {
    const int priority = has(node, "priority") ? XML::parseInt(node, "priority") : 0;
    return priority < 0 ? 0 : priority;
}

int WidgetHelper::_extractLayer(_xmlNode* node) {
    const int layer = has(node, "layer") ? XML::parseInt(node, "layer") : 1;
    // Absent and negative layers both become 1, while 0 is kept.
    return layer < 0 ? 1 : layer;
}

// Null means that no parent was named or that it is not with the manager yet. In the second case
// the error is logged and the widget is still created, placed as if it had no parent.
Widget* WidgetHelper::_extractParent(_xmlNode* node, WidgetManager* mgr) {
    const int id = _parseInt(node, "parent");
    if (id < 0) {
        return nullptr;
    }
    Widget* parent = mgr->getWidget(id);
    if (!parent) {
        Logger::printf("Vorlane", Logger::ERROR,
                       "Parent with id [%d] has not yet been loaded. Place parent entry above child entry!\n", id);
    }
    return parent;
}

Vector2 WidgetHelper::_parseSizeToScreen(_xmlNode* node, Widget* widget) {
    // A non-zero size in millimetres is final: neither the screen size nor the aspect attributes
    // are looked at.
    const Vector2 real = _parseRealWorldToScreen(node, "sizeMM");
    if (real != Vector2(0.0f, 0.0f)) {
        return real;
    }
    Vector2 size = _parseScreenCoordToScreen(node, "size");
    const bool force = has(node, "forceAspect");
    if (!force && !has(node, "keepAspect")) {
        return size;
    }
    float ratio = force ? XML::parseAspectRatio(node, "forceAspect") : 1.0f;
    // keepAspect goes before forceAspect when the widget already has a usable base size. One of
    // 300 x 150 gives a ratio of 2, so a new width of 200 gets a height of 100. The test for zero
    // height avoids dividing by it.
    if (_parseBool(node, "keepAspect") && widget && widget->getBaseSize().y != 0.0f) {
        ratio = widget->getBaseSize().x / widget->getBaseSize().y;
    }
    // Written as a negated comparison so that NaN, which fails every comparison, is rejected too.
    if (!(ratio > 0.0f) || !std::isfinite(ratio)) {
        Logger::printf("Vorlane", Logger::ERROR, "Widget %d: aspect ratio '%s' unusable; size kept as given\n",
                       _parseInt(node, "id"), _parseString(node, "forceAspect").c_str());
        return size;
    }
    const std::string basis = StringHelper::toLower(_parseString(node, "aspectBasis"));
    // The basis is the side that is kept. For a size of (200, 80) and a ratio of 2, height gives
    // (160, 80) and the default gives (200, 100).
    if (basis == "height" || basis == "y") {
        size.x = size.y * ratio;
    } else {
        size.y = size.x / ratio;
    }
    return size;
}

// Gives the centre of the widget. The parent supplies a starting point, justifyWidget replaces
// that with one relative to the screen, and `pos` is added to whichever remains, or to the origin
// when there is neither.
Vector2 WidgetHelper::_parsePositionToScreen(_xmlNode* node, Widget* parent, Vector2 size) {
    const Vector2 half(0.5f, 0.5f);
    Vector2 position;
    if (parent) {
        const Vector2 parentSize = parent->getSize();
        const Vector2 parentCorner = parent->getWorldPosition() - parentSize * 0.5f;
        if (has(node, "posByParentSize")) {
            position = parentCorner + parentSize * XML::parseVector2(node, "posByParentSize");
        } else if (has(node, "justifyWidgetByParent")) {
            const Vector2 justify = XML::parseVector2(node, "justifyWidgetByParent");
            // The second term keeps the widget inside its parent: at 0 its edge meets the parent's
            // near edge, at 1 the far edge. For a parent 400 wide and a widget 100 wide, the
            // centre lies 50, 200 or 350 from the corner at 0, 0.5 and 1.
            position = parentCorner + justify * parentSize + (half - justify) * size;
        } else {
            position = parent->getLocalPosition();
            if (_parseBool(node, "parentSizeOffsetX")) {
                position.x += parentSize.x;
            }
            if (_parseBool(node, "parentSizeOffsetY")) {
                position.y += parentSize.y;
            }
            if (_parseBool(node, "parentLineUpX")) {
                // Sets the widget edge to edge with its parent. With the parent centred at 300 and
                // 200 wide, a widget 100 wide is centred at 450, so its left edge and the parent's
                // right edge are both at 400.
                position.x += (parentSize.x + size.x) * 0.5f;
            }
            if (_parseBool(node, "parentLineUpY")) {
                position.y += (parentSize.y + size.y) * 0.5f;
            }
        }
    }
    if (has(node, "justifyWidget")) {
        const Vector2 justify = XML::parseVector2(node, "justifyWidget");
        // The same rule as for a parent, measured on the whole screen: on a width of 1000, a
        // widget 200 wide is centred at 100 for 0 and at 900 for 1.
        position = justify * ScreenCoord::getScreenResolution() + (half - justify) * size;
    }
    return position + _parseScreenCoordToScreen(node, "pos");
}

// An absent attribute gives (0, 0), so as a position it adds nothing to the sum in
// _parsePositionToScreen.
Vector2 WidgetHelper::_parseScreenCoordToScreen(_xmlNode* node, const std::string& name) {
    if (!has(node, name)) {
        return Vector2(0.0f, 0.0f);
    }
    return XML::parseScreenCoord(node, name).toScreen();
}

Vector2 WidgetHelper::_parseRealWorldToScreen(_xmlNode* node, const std::string& name) {
    if (!has(node, name)) {
        return Vector2(0.0f, 0.0f);
    }
    return ScreenCoord::screenSizeFromRealWorldSize(XML::parseVector2(node, name));
}

std::string WidgetHelper::_parseString(_xmlNode* node, const std::string& name) {
    return has(node, name) ? XML::parseString(node, name) : std::string();
}

bool WidgetHelper::_parseBool(_xmlNode* node, const std::string& name) {
    return has(node, name) && XML::parseBool(node, name);
}

float WidgetHelper::_parseFloat(_xmlNode* node, const std::string& name) {
    return has(node, name) ? XML::parseFloat(node, name) : 0.0f;
}

int WidgetHelper::_parseInt(_xmlNode* node, const std::string& name) {
    // -1 stands for absent, and the readers of id, parent and listHeightMM treat any negative
    // number in that way. Attributes for which -1 would be a real value cannot use this helper to
    // detect absence.
    return has(node, name) ? XML::parseInt(node, name) : -1;
}

Color WidgetHelper::_parseColor(_xmlNode* node, const std::string& name) {
    // Grey is the fallback for an absent colour. Callers that want to keep the present colour, or
    // use another default, test for the attribute first.
    return has(node, name) ? XML::parseColor8bit(node, name) : Color::Grey;
}

std::string WidgetHelper::_parseLocalizedString(_xmlNode* node, const std::string& name) {
    const std::string key = _parseString(node, name);
    // An empty key is returned as it is, without asking the text manager, so applyFontAndCaption
    // can tell that there is no caption.
    return key.empty() ? key : TextManager::getString(key);
}

SharedPtr<Texture> WidgetHelper::_getTexture(const std::string& name) {
    // Without this test the bare prefix would be requested as if it were a texture.
    if (name.empty()) {
        return SharedPtr<Texture>();
    }
    return TextureManager::getManager()->getTexture(texturePath + name, CallbackPtr(), FileManager::PP_TAGGED, false);
}

SharedPtr<Texture> WidgetHelper::_getTextureAttribute(_xmlNode* node, const std::string& attribute) {
    return _getTexture(_parseString(node, attribute));
}

bool WidgetHelper::_getTextureName(_xmlNode* node, std::string& name) {
    for (const std::string& tag : textureTags) {
        const std::string value = _parseString(node, tag);
        if (!value.empty()) {
            name = value;
            return true;
        }
    }
    return false;
}

// Collects texName0, texName1 and so on, and stops at the first number that is absent. An
// attribute that is present but empty still takes its place, so the later positions do not shift.
void WidgetHelper::_getTextureNames(_xmlNode* node, std::vector<std::string>& names) {
    for (int n = 0;; ++n) {
        const std::string attribute = "texName" + StringHelper::intToStr(n);
        if (!has(node, attribute)) {
            return;
        }
        names.push_back(XML::parseString(node, attribute));
    }
}

// Reads one file directly, outside the chain: it neither follows baseLayoutFile nor creates
// widgets. Each Widget element adds at most one name, with the prefix in front, and names already
// in the vector stay. It also changes the shared texturePath.
bool WidgetHelper::getTextureNames(const std::string& path, std::vector<std::string>& names) {
    _xmlNode* root = _openXMLFile(path);
    if (!root) {
        return false;
    }
    for (_xmlNode* node = root->children; node; node = node->next) {
        std::string name;
        if (isElement(node, "Widget") && _getTextureName(node, name)) {
            names.push_back(texturePath + name);
        }
    }
    // Comes after the loop because the nodes visited there belong to the document freed here.
    _closeXMLFile();
    return true;
}

_xmlNode* WidgetHelper::_openXMLFile(const std::string& path) {
    // Releases a document that is still open, as currentDoc can hold only one at a time.
    _closeXMLFile();
    _xmlNode* root = XML::loadDoc(path, kRootName, currentDoc);
    if (root) {
        texturePath = _parseString(root, "texturePath");
    }
    return root;
}

void WidgetHelper::_closeXMLFile() {
    XML::cleanupDoc(currentDoc);
    currentDoc = nullptr;
}

// Widgets made from prototypes were filled by assignment and are separate objects, so deleting the
// prototypes leaves them in place.
void WidgetHelper::_clearPrototypes() {
    for (auto& prototype : mPrototypes) {
        delete prototype.second;
    }
    mPrototypes.clear();
}

Widget* WidgetHelper::_getPrototype(const std::string& name) {
    // Uses find rather than the index operator, which would add a null entry for each unknown
    // name.
    auto found = mPrototypes.find(name);
    return found == mPrototypes.end() ? nullptr : found->second;
}

}  // namespace Vorlane
