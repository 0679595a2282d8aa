#include "AppDialogs.h"
#include "register/uMainForm.h"

void RegisterDialogs(TMainForm& form)
{
    (void)form;
}
