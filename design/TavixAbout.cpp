#include <design/TavixAbout.h>

#include <framework/shell/Shell.h>

#include <utility>

namespace TavixAbout {

TTavixAboutForm* TavixAboutForm = nullptr;

namespace {

using T = TTavixAboutForm;

const platform::forms::TFormMembers& Published() {
    static const platform::forms::TFormMembers members =
        platform::forms::PublishedFormMembers<T>()
            .Field("lblVersion", &T::lblVersion)
            .Field("lblAuthor", &T::lblAuthor)
            .Field("lblURL", &T::lblURL)
            .Field("btnOK", &T::btnOK)
            .Field("bvlSepBar", &T::bvlSepBar)
            .Field("lblComponent", &T::lblComponent)
            .Field("lblCopyRight", &T::lblCopyRight)
            .Method("btnOKClick", &T::btnOKClick)
            .Method("lblURLClick", &T::lblURLClick)
            .Take();
    return members;
}

// The label's left edge goes to the control's left edge plus half the difference of their
// widths, halved toward zero (-105 gives -52), both widths read after the caption was set.
void CentreOn(platform::forms::TLabel& label, const platform::forms::TControl& on) {
    label.SetLeft(on.GetLeft() + (on.GetWidth() - label.GetWidth()) / 2);
}

}  // namespace

TTavixAboutForm::TTavixAboutForm(platform::vcl::TComponent* AOwner)
    : platform::forms::TForm(AOwner) {
    ReadTemplate("TTAVIXABOUTFORM", Published());
}

void TTavixAboutForm::SetLabels(std::string name, std::string version, std::string author,
                                std::string copyright, std::string webAddress) {
    SetCaption("About " + name + " v" + version);
    lblComponent->SetCaption(name);
    CentreOn(*lblComponent, *bvlSepBar);
    lblVersion->SetCaption("v" + version);
    CentreOn(*lblVersion, *lblComponent);
    lblAuthor->SetCaption("by " + author);
    CentreOn(*lblAuthor, *lblComponent);
    lblCopyRight->SetCaption(std::move(copyright));
    CentreOn(*lblCopyRight, *lblComponent);
    lblURL->SetCaption(std::move(webAddress));
    CentreOn(*lblURL, *lblComponent);
}

void TTavixAboutForm::btnOKClick(platform::vcl::TComponent*) { Close(); }

// Opens what the link shows now. Whether the desktop could open it is not reported: the box
// stays as it is either way.
void TTavixAboutForm::lblURLClick(platform::vcl::TComponent*) {
    const std::string address = lblURL->GetCaption();
    platform::shell::ShellExecuteA(Handle(), "open", address.c_str(), "", "",
                                   platform::shell::swShowNormal);
}

}  // namespace TavixAbout
