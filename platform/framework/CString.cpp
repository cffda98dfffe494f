/*
 * Loads the string-table text for an id into the CString, leaving it empty when the id is absent.
 */
#include "platform/framework/CString.h"

#include "platform/framework/Resources.h"

BOOL CString::LoadString(UINT id)
{
    const platform::StringResource* found = platform::FindString(id);
    text_ = found != nullptr ? found->text : std::u16string();
    return found != nullptr ? TRUE : FALSE;
}
