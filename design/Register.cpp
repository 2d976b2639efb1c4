#include <design/AccessDSNCreateDesign.h>

#include <framework/designer/Designer.h>
#include <framework/vcl/TypInfo.h>

namespace AccessDSNCreateUnit {

void Register() {
    using namespace platform::designer;
    // The class registry, not the designer: the designer is handed the registered class.
    RegisterClasses();
    // Has to follow RegisterClasses, since the lookup relies on that registration.
    const platform::vcl::TComponentClass* creator =
        platform::vcl::ClassOf(typeid(TAccessDSNCreator));
    RegisterPropertyEditor(TAboutProperty::ClassInfo(), creator, "About",
                           TAboutProperty::ClassType());
    // The type is plain string, so the class and property name confine this editor to
    // DatabaseFile.
    RegisterPropertyEditor(StringTypeInfo(), creator, "DatabaseFile", TDBPathProperty::ClassType());
    RegisterPropertyEditor(StringTypeInfo(), creator, "WorkGroupFile",
                           TWGFilePathProperty::ClassType());
    RegisterComponents("TAVIX", {creator});
}

}  // namespace AccessDSNCreateUnit
