/*
 * Turns a panel layout into live scene objects in two passes. The first creates the objects depth
 * first, parents before children, and notes each by name and in a pending list. The second goes
 * through that list and links the edges that follow another widget, which may have been created
 * later than the one that follows it. The pending entries point into the layout, so it must stay
 * alive and unchanged until the build returns; the result itself refers to scene objects alone.
 */
#include "content/ui/PanelBuilder.h"

#include "engine/render/Texture2D.h"
#include "engine/ui/TweenColor.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenScale.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIOrientationLayout.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"

namespace content {
namespace {

// Copies just the fields that this kind uses; anchors, colour and depth are common to all kinds
// and are set by the caller. The returned component's address is kept until the edges are linked.
engine::UIWidget& addWidget(engine::GameObject& o, const WidgetLayout& w) {
    switch (w.kind) {
        case WidgetKind::Panel: {
            auto& p = o.addComponent<engine::UIPanel>();
            p.clipping = w.clipping;
            return p;
        }
        case WidgetKind::Sprite: {
            auto& s = o.addComponent<engine::UISprite>();
            s.cornerRadius = w.cornerRadius;
            s.fillDirection = w.fillDirection;
            s.fillAmount = w.fillAmount;
            s.invertFill = w.invertFill;
            return s;
        }
        case WidgetKind::Label:
        case WidgetKind::Icon: {
            auto& l = o.addComponent<engine::UILabel>();
            l.text = w.text;
            l.fontSize = w.fontSize;
            l.bold = w.bold;
            l.alignment = w.alignment;
            l.effect = w.effect;
            // An icon is a label whose text is the glyph; this flag is what tells the two apart.
            l.icons = w.kind == WidgetKind::Icon;
            return l;
        }
        case WidgetKind::Texture: {
            auto& t = o.addComponent<engine::UITexture>();
            t.texture = engine::Texture2D::verticalRamp(w.gradientBottom, w.gradientTop);
            return t;
        }
        // A group draws nothing of its own, but the plain widget added below gives it the anchors
        // and depth its children build on.
        case WidgetKind::Group:
            break;
    }
    return o.addComponent<engine::UIWidget>();
}

// The switch creates the component and sets its typed end values; the timing fields are shared and
// go through the base pointer afterwards.
void addTween(engine::GameObject& o, const TweenLayout& t) {
    engine::UITweener* tween = nullptr;
    switch (t.kind) {
        case TweenKind::Color: {
            auto& c = o.addComponent<engine::TweenColor>();
            c.from = t.from;
            c.to = t.to;
            tween = &c;
            break;
        }
        case TweenKind::Position: {
            auto& p = o.addComponent<engine::TweenPosition>();
            // The conversion to vec3 drops the fourth component, which only colours use.
            p.from = glm::vec3(t.from);
            p.to = glm::vec3(t.to);
            tween = &p;
            break;
        }
        case TweenKind::Scale: {
            auto& s = o.addComponent<engine::TweenScale>();
            s.from = glm::vec3(t.from);
            s.to = glm::vec3(t.to);
            tween = &s;
            break;
        }
    }
    if (tween == nullptr) return;
    tween->duration = t.duration;
    tween->delay = t.delay;
    tween->style = t.style;
    tween->ease = t.ease;
    tween->ignoreTimeScale = t.ignoreTimeScale;
    // A tween that does not play on start is left disabled, with its settings already in place for
    // when it is started.
    tween->setEnabled(t.playOnStart);
}

// Neither pointer owns anything: the widget belongs to its scene object and the layout to the
// caller of build.
struct Pending {
    engine::UIWidget* widget;
    const WidgetLayout* layout;
};

// Depths add up on the way down: a panel at 100 with a group at 10 and a child at 5 puts the child
// at 115. Moving a parent's depth therefore moves its whole branch.
void buildList(engine::Scene& scene, engine::Transform& parent, const std::vector<WidgetLayout>& list,
               int depthBase, BuiltPanel& out, std::vector<Pending>& pending) {
    for (const WidgetLayout& w : list) {
        engine::GameObject& o = scene.createObject(w.name, &parent);
        engine::UIWidget& widget = addWidget(o, w);
        // The target stays null for now, even for an edge that names one, because that widget may
        // not exist yet.
        widget.leftAnchor = {w.left.relative, w.left.absolute, nullptr};
        widget.rightAnchor = {w.right.relative, w.right.absolute, nullptr};
        widget.bottomAnchor = {w.bottom.relative, w.bottom.absolute, nullptr};
        widget.topAnchor = {w.top.relative, w.top.absolute, nullptr};
        if (w.portrait) {
            // Holds both sets of edges, the wide one repeating the anchors set above, so that
            // turning the screen back can restore them.
            auto& turn = o.addComponent<engine::UIOrientationLayout>();
            turn.wide = {{w.left.relative, w.left.absolute, nullptr},
                         {w.right.relative, w.right.absolute, nullptr},
                         {w.bottom.relative, w.bottom.absolute, nullptr},
                         {w.top.relative, w.top.absolute, nullptr}};
            turn.upright = {{w.portrait->left.relative, w.portrait->left.absolute, nullptr},
                            {w.portrait->right.relative, w.portrait->right.absolute, nullptr},
                            {w.portrait->bottom.relative, w.portrait->bottom.absolute, nullptr},
                            {w.portrait->top.relative, w.portrait->top.absolute, nullptr}};
            if (w.portrait->fontSize) {
                turn.wideFontSize = w.fontSize;
                turn.uprightFontSize = *w.portrait->fontSize;
            }
        }
        widget.color = w.color;
        widget.depth = depthBase + w.depth;
        o.transform().setLocalPosition(w.position);
        o.transform().setLocalScale(w.scale);
        if (w.button) {
            auto& b = o.addComponent<engine::UIButton>();
            b.defaultColor = w.button->defaultColor;
            b.hoverColor = w.button->hoverColor;
            b.pressedColor = w.button->pressedColor;
            b.disabledColor = w.button->disabledColor;
            b.hitPadding = w.button->padding;
            b.focusOrder = w.button->focusOrder;
            b.focusable = w.button->focusable;
        }
        for (const TweenLayout& t : w.tweens)
            addTween(o, t);
        // Were a name to repeat within the panel, the last object made would replace the earlier
        // one here, for lookups and for edge links alike.
        out.byName[w.name] = &o;
        pending.push_back({&widget, &w});
        buildList(scene, o.transform(), w.children, depthBase + w.depth, out, pending);
        // Done after the children are built. A widget that starts switched off is still listed by
        // name and pending, so it can be found and its edges get linked.
        if (!w.active) o.setActive(false);
    }
}

}  // namespace

// Searches this panel's widgets; the panel's own object is not among them and is reached through
// the panel pointer.
engine::GameObject* BuiltPanel::find(const std::string& name) const {
    auto it = byName.find(name);
    if (it != byName.end()) return it->second;
    engine::log().error("UI layout {}: no widget named \"{}\"", panel ? panel->name() : "?", name);
    return nullptr;
}

BuiltPanel PanelBuilder::build(engine::Scene& scene, engine::Transform& root, const PanelLayout& layout) {
    BuiltPanel out;
    engine::GameObject& panel = scene.createObject(layout.name, &root);
    // Stretched over the root, so that the top-level widgets have a full-screen rect as their
    // parent to measure from.
    panel.addComponent<engine::UIWidget>().stretch();
    out.panel = &panel;
    std::vector<Pending> pending;
    buildList(scene, panel.transform(), layout.widgets, layout.depth, out, pending);
    // Edges that follow another widget are linked once every widget exists (the reader checked
    // that each target is there and that no chain comes back round).
    for (const Pending& p : pending) {
        // Looks the target up among this panel's widgets, so an edge cannot follow a widget of
        // another panel. An empty or unknown name leaves the target null.
        auto link = [&](engine::UIAnchor& a, const EdgeLayout& e) {
            if (e.target.empty()) return;
            if (auto it = out.byName.find(e.target); it != out.byName.end())
                a.target = it->second->getComponent<engine::UIWidget>();
        };
        link(p.widget->leftAnchor, p.layout->left);
        link(p.widget->rightAnchor, p.layout->right);
        link(p.widget->bottomAnchor, p.layout->bottom);
        link(p.widget->topAnchor, p.layout->top);
        // The orientation component holds its own copies of the anchors, so linking the widget's
        // alone would lose the targets once it applies a set.
        if (auto* turn = p.widget->gameObject().getComponent<engine::UIOrientationLayout>()) {
            link(turn->wide.left, p.layout->left);
            link(turn->wide.right, p.layout->right);
            link(turn->wide.bottom, p.layout->bottom);
            link(turn->wide.top, p.layout->top);
            // The upright layout can be dereferenced here because the component is added only to
            // widgets that have one.
            link(turn->upright.left, p.layout->portrait->left);
            link(turn->upright.right, p.layout->portrait->right);
            link(turn->upright.bottom, p.layout->portrait->bottom);
            link(turn->upright.top, p.layout->portrait->top);
            // Comes after the eight links, so that the edges it applies already carry their
            // targets.
            turn->reapply();
        }
    }
    return out;
}

}  // namespace content
