#pragma once
// The About box: a component's name and version, its author, a copyright notice and the
// maker's web address (a link), above an OK button. Its layout is the form template
// "TTAVIXABOUTFORM" (TavixAbout.dfm); SetLabels fills it and centres every text.

#include <framework/forms/Form.h>

#include <string>

namespace TavixAbout {

class TTavixAboutForm : public platform::forms::TForm {
public:
    explicit TTavixAboutForm(platform::vcl::TComponent* AOwner);

    // Published fields, bound to the template's controls of their names.
    platform::forms::TLabel* lblVersion = nullptr;
    platform::forms::TLabel* lblAuthor = nullptr;
    platform::forms::TLabel* lblURL = nullptr;
    platform::forms::TButton* btnOK = nullptr;
    platform::forms::TBevel* bvlSepBar = nullptr;
    platform::forms::TLabel* lblComponent = nullptr;
    platform::forms::TLabel* lblCopyRight = nullptr;

    // Published methods: the template's event handlers.
    void btnOKClick(platform::vcl::TComponent* Sender);
    void lblURLClick(platform::vcl::TComponent* Sender);

    // Once, after creation and before the form is shown. Only left edges move.
    void SetLabels(std::string name, std::string version, std::string author, std::string copyright,
                   std::string webAddress);
};

// Declared for the unit's users; nothing assigns it, and no form is made on its own.
extern TTavixAboutForm* TavixAboutForm;

}  // namespace TavixAbout
