/*
 * Measures what the shown panels draw on a w x h screen and lists where the layout breaks its
 * rules. The walk over each shown panel's object tree comes first, then the marking of backings,
 * and after that the bounds, touch and overlap tests, which read those marks. While this runs,
 * each record travels with pointers to its live widget and button; at the end the plain records
 * move into the snapshot, which can then be written as one JSON line. Presses are put to the event
 * system's own hit test, so a panel lying above a button counts against it.
 */
#include "content/ui/LayoutCheck.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/ui/UIButton.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIWidget.h"
#include "game/screen/GUIResolution.h"
#include "game/screen/UIAdjustCollider.h"

namespace content {
namespace {

// Slack in both directions: rects must cross by more than this to overlap, and may stick out by up
// to this and still be contained. With a right edge at 100, a left edge at 99.6 gives 100.1 and no
// overlap, while 99.4 gives 99.9 and does.
constexpr float tolerance = 0.5f;
constexpr const char* toolPanel = "panelTuning";  // virtual pixels: edges that touch are no overlap

bool overlap(const engine::UIRect& a, const engine::UIRect& b) {
    return a.left() + tolerance < b.right() && b.left() + tolerance < a.right() &&
           a.bottom() + tolerance < b.top() && b.bottom() + tolerance < a.top();
}

// Rects of equal size and place contain each other.
bool contains(const engine::UIRect& outer, const engine::UIRect& inner) {
    return inner.left() >= outer.left() - tolerance && inner.right() <= outer.right() + tolerance &&
           inner.bottom() >= outer.bottom() - tolerance && inner.top() <= outer.top() + tolerance;
}

std::string describe(const engine::UIRect& r) {
    return fmt::format("({:.0f}, {:.0f}, {:.0f} x {:.0f})", r.x, r.y, r.width, r.height);
}

// The order here is the order of the names, panels and widgets in the results. Callers dereference
// each pointer untested, so the array size must match the list: a larger size would pad it with
// nulls.
std::array<const BuiltPanel*, 9> panelList(const Screens& s) {
    return {&s.loading, &s.selection, &s.options,    &s.gameplay, &s.score,
            &s.saveMe,  &s.overlay,   &s.bestScores, &s.tuning};
}

// Draws nothing: switched off, fully transparent or a label without text.
bool drawsSomething(const engine::UIWidget& w) {
    if (!w.isActiveAndEnabled() || w.finalColor().a <= 0.01f) return false;
    // The kind is tested before the cast because static_cast checks nothing itself.
    if (w.kind() == engine::UIWidgetKind::Label && static_cast<const engine::UILabel&>(w).text.empty())
        return false;
    return true;
}

// Working record for one drawn widget. The button pointer is set exactly when out.button is true,
// so a button that is not focusable leaves it null.
struct Entry {
    LaidOutWidget out;
    const engine::UIWidget* widget;
    const engine::UIButton* button;
};

// Climbs the parent chain from below's parent, so an object does not count as its own ancestor.
bool isAncestor(const engine::GameObject& above, const engine::GameObject& below) {
    for (const engine::Transform* t = below.transform().parent(); t; t = t->parent())
        if (&t->gameObject() == &above) return true;
    return false;
}

// Records parents before their children. The panel object is handed down unchanged so that each
// level can tell a direct child of the panel from a deeper one.
void collect(const engine::GameObject& go, const std::string& panel, const engine::GameObject& panelObject,
             int w, int h, std::vector<Entry>& out) {
    if (!go.activeInHierarchy()) return;
    const auto* widget = go.getComponent<engine::UIWidget>();
    // The panel's own object is left out as the frame around the rest. A widget that draws nothing
    // is skipped too, but its children are still visited below.
    if (widget && &go != &panelObject && drawsSomething(*widget)) {
        Entry e{{}, widget, nullptr};
        e.out.panel = panel;
        e.out.name = go.name();
        e.out.rect = widget->rect(w, h);
        const auto* button = go.getComponent<engine::UIButton>();
        e.out.button = button && button->focusable;
        // A label inside a button, for example, is neither a control nor a direct child: it is
        // recorded and held to the screen's bounds, but not compared for overlaps.
        e.out.element = e.out.button || go.transform().parent() == &panelObject.transform();
        if (e.out.button) e.button = button;
        out.push_back(std::move(e));
    }
    for (const engine::Transform* child : go.transform().children())
        collect(child->gameObject(), panel, panelObject, w, h, out);
}

// The side, in millimetres, of the largest square around the button's centre where every press
// reaches it (sampled on a grid, in half-millimetre steps up to twice a finger).
float ownedSquare(const engine::UIButton& b, const engine::UIRect& rect, float pixelScale, float mmPerVirtual,
                  int w, int h) {
    // Without a known scale the answer is 0, which also keeps the division below from dividing by
    // zero.
    if (mmPerVirtual <= 0.0f) return 0.0f;
    const glm::vec2 centre = rect.center() * pixelScale;
    constexpr int samples = 9;
    float owned = 0.0f;
    for (float side = 0.5f; side <= LayoutCheck::fingerMillimetres * 2.0f; side += 0.5f) {
        // Millimetres to virtual pixels to screen pixels, then halved: 9 mm at 0.1 mm per virtual
        // pixel is 90 virtual pixels, at a pixel scale of 2 that is 180 pixels, so half is 90.
        const float half = side / mmPerVirtual * pixelScale * 0.5f;
        for (int i = 0; i < samples; ++i)
            for (int j = 0; j < samples; ++j) {
                // Index 0 falls on -half, 4 on the centre and 8 on +half, so the square's edges
                // are sampled too.
                const glm::vec2 p =
                    centre + glm::vec2(-half + 2.0f * half * static_cast<float>(i) / (samples - 1),
                                       -half + 2.0f * half * static_cast<float>(j) / (samples - 1));
                // Beyond the glass a finger presses the edge: those points count as the button's.
                if (p.x < 0.0f || p.y < 0.0f || p.x > static_cast<float>(w) || p.y > static_cast<float>(h))
                    continue;
                // The first point that reaches something else ends the search with the last side
                // whose whole grid passed, or 0 when even the smallest fails.
                if (engine::UIEventSystem::topmostAt(p.x, p.y, w, h) != &b) return owned;
            }
        owned = side;
    }
    return owned;
}

}  // namespace

std::vector<std::string> LayoutCheck::shownPanels(const Screens& screens) {
    std::vector<std::string> names;
    for (const BuiltPanel* p : panelList(screens))
        if (p->panel && p->panel->activeInHierarchy()) names.push_back(p->panel->name());
    return names;
}

LayoutSnapshot LayoutCheck::take(const Screens& screens, const GUIResolution& resolution, int w, int h) {
    LayoutSnapshot snap;
    snap.screenWidth = w;
    snap.screenHeight = h;
    if (resolution.hasDevice()) snap.device = resolution.GetDevice().name;
    const auto* root = screens.root ? screens.root->getComponent<engine::UIRoot>() : nullptr;
    // Without a UI root the snapshot holds just the screen size and device, and its empty problem
    // list says nothing about the layout.
    if (!root) return snap;
    snap.screen = root->virtualRect(w, h);
    snap.millimetresPerVirtualPixel = resolution.millimetresPerVirtualPixel(*root, w, h);
    const float pixelScale = root->pixelScale(w, h);

    std::vector<Entry> entries;
    for (const BuiltPanel* built : panelList(screens)) {
        const engine::GameObject* p = built->panel;
        if (!p || !p->activeInHierarchy()) continue;
        snap.panels.push_back(p->name());
        collect(*p, p->name(), *p, w, h, entries);
    }
    // Backings: a childless sprite or texture that holds another element of its panel, or covers the screen.
    for (Entry& e : entries) {
        const auto kind = e.widget->kind();
        const bool plain = (kind == engine::UIWidgetKind::Sprite || kind == engine::UIWidgetKind::Texture) &&
                           e.widget->transform().children().empty() && !e.out.button;
        if (!plain) continue;
        // A full-screen cover needs no element to hold, and need not be an element itself.
        if (contains(e.out.rect, snap.screen)) {
            e.out.backing = true;
            continue;
        }
        if (!e.out.element) continue;
        for (const Entry& other : entries)
            if (&other != &e && other.out.element && other.out.panel == e.out.panel &&
                contains(e.out.rect, other.out.rect))
                e.out.backing = true;
    }
    auto problem = [&](std::string text) { snap.problems.push_back(std::move(text)); };
    for (size_t i = 0; i < entries.size(); ++i) {
        LaidOutWidget& a = entries[i].out;
        const std::string where = a.panel + ": " + a.name + " " + describe(a.rect);
        // A backing may run past the screen's edges as long as it still covers the whole screen.
        if (!contains(snap.screen, a.rect) && !(a.backing && contains(a.rect, snap.screen)))
            problem(where + " leaves the screen " + describe(snap.screen));
        if (a.button) {
            const engine::UIButton& b = *entries[i].button;
            // The padding applies on each side: a button 100 wide with a padding of 10 starts 10
            // further left and is 120 wide.
            a.touch = {a.rect.x - b.hitPadding.x, a.rect.y - b.hitPadding.y,
                       a.rect.width + 2.0f * b.hitPadding.x, a.rect.height + 2.0f * b.hitPadding.y};
            const auto* margin = b.gameObject().getComponent<UIAdjustCollider>();
            // The collider's margin is the total per axis while the padding is per side, hence the
            // half: an addX of 20 needs a padding of 10.
            if (!margin || margin->addX <= 0 || margin->addY <= 0)
                problem(where + " has no touch margin");
            else if (b.hitPadding != glm::vec2(margin->addX * 0.5f, margin->addY * 0.5f))
                problem(where + " has a touch area of " + describe(a.touch) + ", not its margin larger");
            const glm::vec2 centre = a.rect.center() * pixelScale;
            // Tested at the centre alone. A covered button is flagged but not measured for a
            // finger, so it adds no problem of its own here.
            a.covered = engine::UIEventSystem::topmostAt(centre.x, centre.y, w, h) != &b;
            // The tuning column is the developer's, hidden from players: not held to a finger's size.
            if (!a.covered && a.panel != toolPanel) {
                a.fingerMillimetres =
                    ownedSquare(b, a.rect, pixelScale, snap.millimetresPerVirtualPixel, w, h);
                if (a.fingerMillimetres < fingerMillimetres)
                    problem(fmt::format(
                        "{} takes presses in only {:.1f} mm around its centre (a finger needs {:.0f})", where,
                        a.fingerMillimetres, fingerMillimetres));
            }
        }
        if (!a.element) continue;
        // Starting after i reports each pair once, under the widget recorded first.
        for (size_t j = i + 1; j < entries.size(); ++j) {
            const LaidOutWidget& b = entries[j].out;
            if (!b.element || b.panel != a.panel || !overlap(a.rect, b.rect)) continue;
            const engine::GameObject &ga = entries[i].widget->gameObject(),
                                     &gb = entries[j].widget->gameObject();
            if (isAncestor(ga, gb) || isAncestor(gb, ga)) continue;
            // A full-screen cover lies beneath everything of its panel; a backing beneath what it holds.
            const bool aCovers = a.backing && contains(a.rect, snap.screen);
            const bool bCovers = b.backing && contains(b.rect, snap.screen);
            if (aCovers || bCovers) continue;
            // The backing flag says that it holds some element, not which one, so containment is
            // tested again for this pair. A backing that only partly crosses its neighbour is
            // still reported.
            if ((a.backing && contains(a.rect, b.rect)) || (b.backing && contains(b.rect, a.rect))) continue;
            problem(where + " overlaps " + b.name + " " + describe(b.rect));
        }
    }
    // Must come last, since moving the records out empties the entries that the tests above read.
    for (Entry& e : entries)
        snap.widgets.push_back(std::move(e.out));
    return snap;
}

std::string LayoutSnapshot::toJsonLine(int frame) const {
    auto rect = [](const engine::UIRect& r) {
        // Keeps one decimal: 12.34 becomes 123.4, rounds to 123 and is written as 12.3.
        auto round1 = [](float v) { return std::round(v * 10.0f) / 10.0f; };
        return nlohmann::ordered_json::array({round1(r.x), round1(r.y), round1(r.width), round1(r.height)});
    };
    nlohmann::ordered_json line;
    line["frame"] = frame;
    line["screen"] = {screenWidth, screenHeight};
    line["device"] = device;
    line["virtual"] = rect(screen);
    line["millimetresPerVirtualPixel"] = std::round(millimetresPerVirtualPixel * 10000.0f) / 10000.0f;
    line["panels"] = panels;
    // ordered_json stores its members in a vector, so adding another key to the line can move this
    // array. The reference must not be used after that, which is why the problems are added once
    // the loop is done.
    auto& list = line["widgets"] = nlohmann::ordered_json::array();
    for (const LaidOutWidget& w : widgets) {
        nlohmann::ordered_json item;
        item["panel"] = w.panel;
        item["name"] = w.name;
        item["rect"] = rect(w.rect);
        // Flags are written only when true, so a missing key reads as false.
        if (w.element) item["element"] = true;
        if (w.backing) item["backing"] = true;
        if (w.button) {
            item["touch"] = rect(w.touch);
            item["fingerMillimetres"] = w.fingerMillimetres;
            if (w.covered) item["covered"] = true;
        }
        list.push_back(std::move(item));
    }
    line["problems"] = problems;
    // Indent -1 keeps the output on one line, and replace swaps invalid UTF-8 in a name for the
    // replacement character instead of throwing.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace content
