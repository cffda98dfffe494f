/*
 * Shows the handheld's error boxes, formatting one integer into at most 255 characters first.
 */
#include "Quorrinhand/ErrorBox.h"

#include "platform/framework/MessageBox.h"
#include "platform/text/Format.h"

void ShowErrorBox(LPCWSTR text)
{
    MessageBoxW(nullptr, text, u"Error", MB_OK);
}

void ShowErrorBox(LPCWSTR format, int code)
{
    WCHAR text[256];
    StringCchPrintfW(text, 256, format, code);
    ShowErrorBox(text);
}
