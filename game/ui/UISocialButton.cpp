/*
 * One press() serves every network: the subclasses only fill the pages array in their
 * constructors, and pageIn picks the entry for the build's account. After the page is opened,
 * UIManager is told whether the internet was reachable.
 */
#include "game/ui/UISocialButton.h"

#include "engine/ui/UIButton.h"
#include "game/platform/Bridge.h"
#include "game/ui/UIManager.h"

using Account = AppEventHandlerData::Account;
using Quindar::Bridge;

namespace {

// The publisher's store catalogue per account with pages (the Google button's pages).
const std::array<std::string, 4> cataloguePages = {"https://play.google.com/store/apps/dev?id=Quindar",
                                                   "https://play.google.com/store/apps/dev?id=Pellworth",
                                                   "https://play.google.com/store/apps/dev?id=Tavimoor",
                                                   "https://play.google.com/store/apps/dev?id=Dunmere"};

// Naming each account, instead of casting it to an index, keeps the lookup independent of the
// enum's own values. An account without a case gets an empty string, which press() takes as
// nothing to open.
std::string pageIn(const std::array<std::string, 4>& pages, Account account) {
    switch (account) {
        case Account::Quindar:
            return pages[0];
        case Account::Pellworth:
            return pages[1];
        case Account::Tavimoor:
            return pages[2];
        case Account::Dunmere:
            return pages[3];
        default:
            return {};
    }
}

}  // namespace

std::string publisherCataloguePage(Account account) {
    return pageIn(cataloguePages, account);
}

std::string UISocialButton::pageFor(Account account) const {
    return pageIn(pages, account);
}

void UISocialButton::onEnable() {
    if (auto* button = gameObject().getComponent<engine::UIButton>()) button->onClick = [this] { press(); };
}

void UISocialButton::press() {
    const std::string page = pageFor(AppEventHandlerData::Instance().accountAndroid);
    if (!page.empty()) Bridge::openUrl(page);
    // Recorded even when the account has no page and nothing was opened.
    if (UIManager* ui = UIManager::Instance())
        ui->setSocialNetworkReward(engine::Application::internetReachable());
}

UIFacebook::UIFacebook() {
    // The order must match the indices in pageIn; swapping two entries would send players to
    // another account's page.
    pages = {"https://www.facebook.com/QuindarGames", "https://www.facebook.com/PellworthStudio",
             "https://www.facebook.com/TavimoorGames", "https://www.facebook.com/DunmereApps"};
}

UITwitter::UITwitter() {
    pages = {"https://twitter.com/QuindarGames", "https://twitter.com/PellworthStudio",
             "https://twitter.com/TavimoorGames", "https://twitter.com/DunmereApps"};
}

UIGoogle::UIGoogle() {
    // The same table serves publisherCataloguePage, so button and function give one address per
    // account. It is copied at construction, so the table must be initialised before a UIGoogle is
    // built.
    pages = cataloguePages;
}
