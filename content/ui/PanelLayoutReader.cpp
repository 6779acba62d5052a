// Reading a panel layout file: every key is known, every kind, anchor target, tween field and
// icon name is checked, names are unique in the file, and no widget's edges depend on themselves.
#include <functional>
#include <map>
#include <set>

#include "content/JsonReading.h"
#include "content/ui/PanelLayout.h"
#include "engine/ui/UIIcons.h"

#include <glm/common.hpp>

namespace content {
namespace {

using json::Fields;
using json::Json;

// Fills a vector of N floats from a JSON list. A refusal over one item names that item's own place
// in the file, one over the list names the list.
template <size_t N>
glm::vec<N, float> readVector(const Json& value, const std::string& place) {
    // The length must match exactly. With N = 3, lists of two and of four are both refused, so
    // nothing is padded or cut off.
    if (!value.is_array() || value.size() != N)
        json::refuse(place,
                     "expected a list of " + std::to_string(N) + " numbers, found " + json::describe(value));
    glm::vec<N, float> out{};
    for (size_t i = 0; i < N; ++i)
        out[static_cast<int>(i)] = json::readFloat(value[i], json::element(place, i));
    return out;
}

// Needs all four channels, alpha included, since readVector<4> refuses a shorter list. Both ends
// of the range pass: 0 and 1 are accepted, 1.01 is refused.
glm::vec4 readColor(const Json& value, const std::string& place) {
    const glm::vec4 c = readVector<4>(value, place);
    for (int i = 0; i < 4; ++i)
        if (c[i] < 0.0f || c[i] > 1.0f)
            json::refuse(json::element(place, static_cast<size_t>(i)),
                         "a colour channel lies in 0..1, found " + json::number(c[i]));
    return c;
}

// Turns a word into the enum value paired with it in `names`. It has no return after the final
// refusal, so it relies on json::refuse not coming back.
template <class E>
E readChoice(const Json& value, const std::string& place,
             std::initializer_list<std::pair<std::string_view, E>> names) {
    const std::string text = json::readText(value, place);
    std::vector<std::string_view> known;
    for (const auto& [name, e] : names) {
        // The match is exact, so "Once" does not stand for "once". A hit returns at once; `known`
        // is complete only when nothing matched, which is when the message needs it.
        if (name == text) return e;
        known.push_back(name);
    }
    std::string list;
    // Builds the quoted list for the message; from once and loop it makes "once", "loop", with the
    // comma put before each name but the first.
    for (std::string_view k : known)
        list += (list.empty() ? "\"" : ", \"") + std::string(k) + "\"";
    json::refuse(place,
                 "unknown value \"" + text + "\"; expected one of " + list + json::suggestion(text, known));
}

// An edge comes in two spellings. The short one is a list of two numbers and cannot name a target;
// the object form can, and any of its three keys may be left out.
EdgeLayout readEdge(const Json& value, const std::string& place) {
    EdgeLayout e;
    if (value.is_array()) {
        const glm::vec2 v = readVector<2>(value, place);
        // [0.5, -20] gives relative 0.5 and absolute -20, and leaves the target as EdgeLayout sets
        // it.
        e.relative = v.x;
        e.absolute = v.y;
        return e;
    }
    if (!value.is_object())
        json::refuse(place, "expected [relative, absolute] or an object, found " + json::describe(value));
    Fields f(value, place, {"relative", "absolute", "target"}, {.suggestKeys = true});
    // Keys left out keep the defaults of the fresh EdgeLayout, not those of an edge read earlier
    // for the same widget.
    f.optional("relative", e.relative, json::readFloat);
    f.optional("absolute", e.absolute, json::readFloat);
    f.optional("target", e.target, json::readText);
    return e;
}

// Reads one tween. The kind is settled first, because it decides how many numbers "from" and "to"
// hold and what they are when absent.
TweenLayout readTween(const Json& value, const std::string& place) {
    if (!value.is_object()) json::refuse(place, "expected a tween object, found " + json::describe(value));
    Fields f(value, place,
             {"kind", "from", "to", "duration", "delay", "style", "ease", "playOnStart", "ignoreTimeScale"},
             {.suggestKeys = true});
    TweenLayout t;
    t.kind = readChoice<TweenKind>(
        f.required("kind"), f.at("kind"),
        {{"color", TweenKind::Color}, {"position", TweenKind::Position}, {"scale", TweenKind::Scale}});
    // Reads one end of the tween in the form its kind asks for: four channels in 0..1 for a
    // colour, three free numbers for a position or scale. It must run after t.kind is set.
    auto readValue = [&](std::string_view key, glm::vec4& out) {
        // An absent key leaves `out` alone, so the starting value set for the kind stands.
        if (!f.has(key)) return;
        if (t.kind == TweenKind::Color) {
            out = readColor(*f.find(key), f.at(key));
        } else {
            const glm::vec3 v = readVector<3>(*f.find(key), f.at(key));
            // The end values are vec4 for every kind; a position or scale fills the first three
            // and leaves the fourth at 0.
            out = {v, 0.0f};
        }
    };
    // Sets both ends before the keys are read, so a key can only replace them. A scale rests at
    // 1,1,1 and a position at 0,0,0; a colour keeps the defaults of TweenLayout. A scale tween
    // with only "to": [2, 2, 2] therefore runs from 1 to 2.
    if (t.kind != TweenKind::Color)
        t.from = t.to = t.kind == TweenKind::Scale ? glm::vec4(1, 1, 1, 0) : glm::vec4(0);
    readValue("from", t.from);
    readValue("to", t.to);
    f.optional("duration", t.duration, json::readFloat);
    f.optional("delay", t.delay, json::readFloat);
    // Zero is allowed here and for the delay; only values below it are refused.
    if (t.duration < 0.0f)
        json::refuse(f.at("duration"), "must not be negative, found " + json::number(t.duration));
    if (t.delay < 0.0f) json::refuse(f.at("delay"), "must not be negative, found " + json::number(t.delay));
    // Style and ease are looked up only when given, since readChoice refuses whatever is not one
    // of its words. Without them the TweenLayout defaults hold.
    if (f.has("style"))
        t.style = readChoice<engine::TweenStyle>(*f.find("style"), f.at("style"),
                                                 {{"once", engine::TweenStyle::Once},
                                                  {"loop", engine::TweenStyle::Loop},
                                                  {"pingPong", engine::TweenStyle::PingPong}});
    if (f.has("ease"))
        t.ease = readChoice<engine::TweenEase>(*f.find("ease"), f.at("ease"),
                                               {{"linear", engine::TweenEase::Linear},
                                                {"easeIn", engine::TweenEase::EaseIn},
                                                {"easeOut", engine::TweenEase::EaseOut},
                                                {"easeInOut", engine::TweenEase::EaseInOut}});
    f.optional("playOnStart", t.playOnStart, json::readBoolean);
    f.optional("ignoreTimeScale", t.ignoreTimeScale, json::readBoolean);
    return t;
}

// Colours not given follow the widget's own: hover a little lighter, pressed darker.
ButtonLayout readButton(const Json& value, const std::string& place, glm::vec4 widgetColor) {
    if (!value.is_object()) json::refuse(place, "expected a button object, found " + json::describe(value));
    Fields f(value, place, {"default", "hover", "pressed", "disabled", "padding", "focusOrder", "focusable"},
             {.suggestKeys = true});
    ButtonLayout b;
    // The widget's colour stands in for a missing "default", so the caller must have read the
    // widget's "color" already.
    b.defaultColor = widgetColor;
    f.optional("default", b.defaultColor, readColor);
    // Mixes a quarter of white into the colour and keeps its alpha: a channel of 0.4 becomes 0.4 *
    // 0.75 + 0.25 = 0.55. Mixing towards white cannot take a channel past 1.
    b.hoverColor = glm::vec4(glm::mix(glm::vec3(b.defaultColor), glm::vec3(1.0f), 0.25f), b.defaultColor.a);
    // The same 0.4 becomes 0.28 when pressed. Alpha is left out of the darkening so the button
    // does not turn more transparent.
    b.pressedColor = glm::vec4(glm::vec3(b.defaultColor) * 0.7f, b.defaultColor.a);
    // Disabled is a fixed mid grey whatever the default colour is; only the alpha is taken over.
    b.disabledColor = glm::vec4(0.5f, 0.5f, 0.5f, b.defaultColor.a);
    f.optional("hover", b.hoverColor, readColor);
    f.optional("pressed", b.pressedColor, readColor);
    f.optional("disabled", b.disabledColor, readColor);
    f.optional("padding", b.padding, readVector<2>);
    f.optional("focusOrder", b.focusOrder, json::readInt);
    f.optional("focusable", b.focusable, json::readBoolean);
    return b;
}

// The edges of a widget from "box", "stretch" or the four edge keys (one of the three ways).
void readPlacement(Fields& f, const std::string& place, EdgeLayout& left, EdgeLayout& right,
                   EdgeLayout& bottom, EdgeLayout& top) {
    // The four edge keys count as one way together, so "left" with "top" gives 1, while "box" with
    // "left" gives 2 and is refused.
    const int placements = (f.has("box") ? 1 : 0) + (f.has("stretch") ? 1 : 0) +
                           ((f.has("left") || f.has("right") || f.has("bottom") || f.has("top")) ? 1 : 0);
    if (placements > 1)
        json::refuse(f.shown() == "(top level)" ? "" : place,
                     "give one of \"box\", \"stretch\" or edges, not several");
    if (const Json* box = f.find("box")) {
        const std::string at = f.at("box");
        if (!box->is_object()) json::refuse(at, "expected a box object, found " + json::describe(*box));
        // "at" is the point of the parent, as a share of its width and height, that the box is
        // centred on once "offset" is added. Only "size" must be given; without "at" the box is
        // centred on the middle.
        Fields b(*box, at, {"at", "offset", "size"}, {.suggestKeys = true});
        glm::vec2 rel{0.5f}, offset{0.0f}, size{100.0f};
        b.optional("at", rel, readVector<2>);
        b.optional("offset", offset, readVector<2>);
        b.require("size", size, readVector<2>);
        if (size.x < 0 || size.y < 0) json::refuse(b.at("size"), "a size must not be negative");
        // Both edges of an axis share one relative value, so the box keeps its size when the
        // parent changes. With at [0.5, 0.5], offset [10, 0] and size [100, 40], left is 0.5 with
        // -40, right 0.5 with 60, bottom 0.5 with -20 and top 0.5 with 20.
        left = {rel.x, offset.x - size.x * 0.5f, ""};
        right = {rel.x, offset.x + size.x * 0.5f, ""};
        bottom = {rel.y, offset.y - size.y * 0.5f, ""};
        top = {rel.y, offset.y + size.y * 0.5f, ""};
    }
    if (const Json* inset = f.find("stretch")) {
        const float d = json::readFloat(*inset, f.at("stretch"));
        // The inset is measured inwards on all four sides, hence the minus on right and top. An
        // inset of 8 gives left 0 with 8 and right 1 with -8; a negative one reaches beyond the
        // parent.
        left = {0.0f, d, ""};
        right = {1.0f, -d, ""};
        bottom = {0.0f, d, ""};
        top = {1.0f, -d, ""};
    }
    // After a box or stretch these four find nothing, since the check above refuses a mix.
    // Otherwise each edge given is replaced whole, target included.
    f.optional("left", left, readEdge);
    f.optional("right", right, readEdge);
    f.optional("bottom", bottom, readEdge);
    f.optional("top", top, readEdge);
}

// Declared ahead because widgets and widget lists read each other.
void readWidget(const Json& value, const std::string& place, WidgetLayout& w,
                std::vector<WidgetLayout>& siblings);

// Appends the list's widgets to `out`. readWidget does the appending itself, because an entry with
// "repeat" adds several widgets, so `out` may end up longer than the JSON list.
void readWidgetList(const Json& value, const std::string& place, std::vector<WidgetLayout>& out) {
    if (!value.is_array()) json::refuse(place, "expected a list of widgets, found " + json::describe(value));
    for (size_t i = 0; i < value.size(); ++i) {
        WidgetLayout w;
        readWidget(value[i], json::element(place, i), w, out);
    }
}

// Gathered only once an icon name has turned out unknown, to offer the nearest known one in the
// message.
std::vector<std::string_view> iconNames() {
    std::vector<std::string_view> names;
    for (const auto& [name, glyph] : engine::UIIcons::all())
        names.push_back(name);
    return names;
}

// A widget; with "repeat" it stands for `count` copies named name0, name1, ... each moved on by `step`.
void readWidget(const Json& value, const std::string& place, WidgetLayout& w,
                std::vector<WidgetLayout>& siblings) {
    if (!value.is_object()) json::refuse(place, "expected a widget object, found " + json::describe(value));
    Fields f(value, place,
             {"name",     "kind",   "about",    "box",      "stretch",  "left",  "right",        "bottom",
              "top",      "color",  "depth",    "active",   "position", "scale", "cornerRadius", "fill",
              "clipping", "text",   "icon",     "fontSize", "bold",     "align", "effect",       "gradient",
              "button",   "tweens", "children", "repeat",   "portrait"},
             {.suggestKeys = true});
    f.require("name", w.name, json::readText);
    if (w.name.empty()) json::refuse(f.at("name"), "a widget needs a name");
    // The kind is read before everything that depends on it: the font size in "portrait" and the
    // icon check further down.
    w.kind = readChoice<WidgetKind>(f.required("kind"), f.at("kind"),
                                    {{"group", WidgetKind::Group},
                                     {"panel", WidgetKind::Panel},
                                     {"sprite", WidgetKind::Sprite},
                                     {"label", WidgetKind::Label},
                                     {"icon", WidgetKind::Icon},
                                     {"texture", WidgetKind::Texture}});
    // Has to come before "portrait", which starts from these edges.
    readPlacement(f, place, w.left, w.right, w.bottom, w.top);
    if (const Json* upright = f.find("portrait")) {
        const std::string at = f.at("portrait");
        if (!upright->is_object())
            json::refuse(
                at, "expected an object of edges for an upright screen, found " + json::describe(*upright));
        Fields pf(*upright, at, {"about", "box", "stretch", "left", "right", "bottom", "top", "fontSize"},
                  {.suggestKeys = true});
        // The upright layout begins as a copy of the main edges, so a portrait block with only
        // "left" changes that edge and keeps the other three. The font size starts empty, which
        // means none was given for upright screens.
        UprightLayout u{w.left, w.right, w.bottom, w.top, std::nullopt};
        readPlacement(pf, at, u.left, u.right, u.bottom, u.top);
        if (pf.has("fontSize")) {
            // Only this upright font size is tied to the kind; the main "fontSize" is accepted on
            // any widget.
            if (w.kind != WidgetKind::Label && w.kind != WidgetKind::Icon)
                json::refuse(pf.at("fontSize"), "only a label or an icon has a font size");
            float size = 0.0f;
            pf.require("fontSize", size, json::readFloat);
            u.fontSize = size;
        }
        w.portrait = u;
    }
    f.optional("color", w.color, readColor);
    f.optional("depth", w.depth, json::readInt);
    f.optional("active", w.active, json::readBoolean);
    if (f.has("position")) w.position = readVector<3>(*f.find("position"), f.at("position"));
    if (f.has("scale")) w.scale = readVector<3>(*f.find("scale"), f.at("scale"));
    f.optional("cornerRadius", w.cornerRadius, json::readFloat);
    if (const Json* fill = f.find("fill")) {
        const std::string at = f.at("fill");
        if (!fill->is_object()) json::refuse(at, "expected a fill object, found " + json::describe(*fill));
        Fields fl(*fill, at, {"direction", "amount", "invert"}, {.suggestKeys = true});
        // A fill object must name its direction; amount and invert may be left out.
        w.fillDirection =
            readChoice<engine::FillDirection>(fl.required("direction"), fl.at("direction"),
                                              {{"horizontal", engine::FillDirection::Horizontal},
                                               {"vertical", engine::FillDirection::Vertical},
                                               {"radial", engine::FillDirection::Radial}});
        fl.optional("amount", w.fillAmount, json::readFloat);
        fl.optional("invert", w.invertFill, json::readBoolean);
    }
    f.optional("clipping", w.clipping, json::readBoolean);
    f.optional("text", w.text, json::readText);
    if (const Json* icon = f.find("icon")) {
        if (w.kind != WidgetKind::Icon) json::refuse(f.at("icon"), "only an icon widget names an icon");
        const std::string name = json::readText(*icon, f.at("icon"));
        // An empty glyph is the sign that the name is unknown.
        const std::string_view glyph = engine::UIIcons::byName(name);
        if (glyph.empty())
            json::refuse(f.at("icon"), "unknown icon \"" + name + "\"" + json::suggestion(name, iconNames()));
        // The glyph is kept as the widget's text. As this comes after "text" was read, the icon
        // wins if an icon widget gives both.
        w.text = std::string(glyph);
    } else if (w.kind == WidgetKind::Icon) {
        json::refuse(f.shown() == "(top level)" ? "" : place, "an icon widget needs \"icon\"");
    }
    f.optional("fontSize", w.fontSize, json::readFloat);
    f.optional("bold", w.bold, json::readBoolean);
    if (f.has("align"))
        w.alignment = readChoice<engine::TextAlignment>(*f.find("align"), f.at("align"),
                                                        {{"left", engine::TextAlignment::Left},
                                                         {"center", engine::TextAlignment::Center},
                                                         {"right", engine::TextAlignment::Right}});
    if (f.has("effect"))
        w.effect = readChoice<engine::TextEffect>(*f.find("effect"), f.at("effect"),
                                                  {{"none", engine::TextEffect::None},
                                                   {"shadow", engine::TextEffect::Shadow},
                                                   {"outline", engine::TextEffect::Outline}});
    if (const Json* g = f.find("gradient")) {
        const std::string at = f.at("gradient");
        if (!g->is_object()) json::refuse(at, "expected a gradient object, found " + json::describe(*g));
        Fields gf(*g, at, {"bottom", "top"}, {.suggestKeys = true});
        // A gradient needs both ends; giving one colour alone is refused.
        gf.require("bottom", w.gradientBottom, readColor);
        gf.require("top", w.gradientTop, readColor);
    }
    // Follows the reading of "color", which readButton takes as its starting colour.
    if (const Json* b = f.find("button")) w.button = readButton(*b, f.at("button"), w.color);
    if (const Json* list = f.find("tweens")) {
        if (!list->is_array())
            json::refuse(f.at("tweens"), "expected a list of tweens, found " + json::describe(*list));
        for (size_t i = 0; i < list->size(); ++i)
            w.tweens.push_back(readTween((*list)[i], json::element(f.at("tweens"), i)));
    }
    // Children are read before the copies are made, so each copy carries its own set of them.
    // Their names are not numbered, so checkNames refuses a repeated widget with children as soon
    // as count is 2 or more.
    if (const Json* children = f.find("children")) readWidgetList(*children, f.at("children"), w.children);

    int count = 1;
    glm::vec2 step{0.0f};
    if (const Json* r = f.find("repeat")) {
        const std::string at = f.at("repeat");
        if (!r->is_object()) json::refuse(at, "expected a repeat object, found " + json::describe(*r));
        Fields rf(*r, at, {"count", "step"}, {.suggestKeys = true});
        rf.require("count", count, json::readInt);
        rf.optional("step", step, readVector<2>);
        // Keeps one entry from adding nothing or flooding the list; 1 and 100 themselves are
        // allowed.
        if (count < 1 || count > 100)
            json::refuse(rf.at("count"), "a repeat count lies in 1..100, found " + std::to_string(count));
    }
    // Tests for the key as well as the count: "repeat" with a count of 1 still yields name0, while
    // a widget without the key keeps its plain name. `w` is moved from here, so the caller must
    // not read it afterwards.
    if (count == 1 && !f.has("repeat")) {
        siblings.push_back(std::move(w));
        return;
    }
    for (int i = 0; i < count; ++i) {
        WidgetLayout copy = w;
        copy.name = w.name + std::to_string(i);
        // The shift grows with the index and the first copy stays put: with step [0, -40], copy 2
        // moves by -80. Opposite edges get the same shift, so the size does not change.
        const glm::vec2 d = step * static_cast<float>(i);
        copy.left.absolute += d.x;
        copy.right.absolute += d.x;
        copy.bottom.absolute += d.y;
        copy.top.absolute += d.y;
        // The portrait edges are separate values and need the same shift, or all copies would lie
        // on top of each other on an upright screen.
        if (copy.portrait) {
            copy.portrait->left.absolute += d.x;
            copy.portrait->right.absolute += d.x;
            copy.portrait->bottom.absolute += d.y;
            copy.portrait->top.absolute += d.y;
        }
        siblings.push_back(std::move(copy));
    }
}

// Names are unique; anchor targets exist; following parents and targets never comes back round.
void checkNames(const std::vector<WidgetLayout>& widgets) {
    std::map<std::string, const WidgetLayout*> byName;
    std::map<const WidgetLayout*, const WidgetLayout*> parentOf;
    std::map<const WidgetLayout*, std::string> placeOf;
    std::function<void(const std::vector<WidgetLayout>&, const WidgetLayout*, const std::string&)> collect =
        [&](const std::vector<WidgetLayout>& list, const WidgetLayout* parent, const std::string& place) {
            for (size_t i = 0; i < list.size(); ++i) {
                const WidgetLayout& w = list[i];
                const std::string at = json::element(place, i);
                // emplace does nothing when the name is already there, and that marks the
                // duplicate. Names are compared over the whole file, not just among siblings.
                if (!byName.emplace(w.name, &w).second)
                    json::refuse(json::member(at, "name"), "the name \"" + w.name + "\" is used twice");
                // Widgets at the top have a null parent, which ends the walk upwards in `follow`.
                parentOf[&w] = parent;
                placeOf[&w] = at;
                collect(w.children, &w, json::member(at, "children"));
            }
        };
    collect(widgets, nullptr, "widgets");
    // A widget not yet in the map reads as 0, not visited.
    std::map<const WidgetLayout*, int> state;  // 1: being followed, 2: done
    // A depth-first walk. Meeting a widget still marked 1 means the path has led back to it; one
    // marked 2 was fully checked on an earlier path and is skipped. If a's left edge targets b and
    // b's top edge targets a, the walk goes a, b, a and refuses.
    std::function<void(const WidgetLayout*)> follow = [&](const WidgetLayout* w) {
        // The reference stays good while the recursion adds entries, because std::map does not
        // move its elements.
        int& s = state[w];
        if (s == 2) return;
        if (s == 1) json::refuse(placeOf[w], "the anchors of \"" + w->name + "\" depend on themselves");
        s = 1;
        // A widget depends on its parent even without a target. That is why anchoring to one's own
        // child is refused: the child leads back to its parent, which is still being followed.
        if (const WidgetLayout* p = parentOf[w]) follow(p);
        std::vector<std::pair<std::string, const EdgeLayout*>> edges = {
            {"left", &w->left}, {"right", &w->right}, {"bottom", &w->bottom}, {"top", &w->top}};
        // The upright edges join the same walk, so their targets must exist too. A loop made of
        // one widget's main edge and another's portrait edge is also refused. Their key carries
        // "portrait" so that the message points at the right block.
        if (w->portrait)
            for (const auto& [key, edge] : {std::pair{"left", &w->portrait->left},
                                            {"right", &w->portrait->right},
                                            {"bottom", &w->portrait->bottom},
                                            {"top", &w->portrait->top}})
                edges.emplace_back(json::member("portrait", key), edge);
        for (const auto& [key, edge] : edges) {
            // An edge without a target adds no dependency beyond the parent already followed.
            if (edge->target.empty()) continue;
            auto it = byName.find(edge->target);
            if (it == byName.end())
                json::refuse(json::member(json::member(placeOf[w], key), "target"),
                             "no widget named \"" + edge->target + "\" in this file");
            follow(it->second);
        }
        state[w] = 2;
    };
    for (const auto& [name, w] : byName)
        follow(w);
}

}  // namespace

// Any refusal inside the reading function comes back from readDocument as text, and the Result
// then holds only the error. The layout is filled in a local and moved out only on success, so a
// half-read one never reaches the caller.
PanelLayout::Result PanelLayout::parse(std::string_view text, const std::string& fileName) {
    Result result;
    PanelLayout layout;
    auto refused = json::readDocument(text, fileName, json::DuplicatePlace::Path, [&](const Json& doc) {
        if (!doc.is_object()) json::refuse("", "expected an object, found " + json::describe(doc));
        Fields f(doc, "", {"about", "panel", "depth", "widgets"}, {.suggestKeys = true});
        f.require("panel", layout.name, json::readText);
        f.optional("depth", layout.depth, json::readInt);
        // The whole list has to be read before checkNames runs, since an edge may target a widget
        // that stands later in the file.
        readWidgetList(f.required("widgets"), "widgets", layout.widgets);
        checkNames(layout.widgets);
    });
    if (refused) {
        result.error = *refused;
        return result;
    }
    result.layout = std::move(layout);
    return result;
}

PanelLayout::Result PanelLayout::loadFile(const std::filesystem::path& file) {
    return json::loadResult<Result>(file, &PanelLayout::parse);
}

}  // namespace content
