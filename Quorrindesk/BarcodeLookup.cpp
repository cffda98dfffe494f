// The barcode field's text looked up in the barcode list, and the pattern of its product.
#include "Quorrindesk/BarcodeList.h"
#include "Quorrindesk/MorseEncoder.h"
#include "Quorrindesk/QuorrindeskDlg.h"
#include "Quorrindesk/resource.h"
#include "platform/text/Format.h"
#include "platform/text/WideText.h"

namespace {

// Only the first unit is used, as the path separator that GetBarcodeFilePath appends or checks
// for.
constexpr WCHAR PATH_SEPARATOR[] = u"/";
constexpr WCHAR FILE_NOT_FOUND[] = u"File %s was not found";
// Fits every message this file prints: the format with its terminator, less the two units of "%s",
// plus a path of at most BARCODE_PATH_SIZE - 1 units and its own terminator.
constexpr std::size_t MESSAGE_SIZE = std::size(FILE_NOT_FOUND) + BARCODE_PATH_SIZE;

}  // namespace

void CQuorrindeskDlg::GetBarcodeFilePath(WCHAR (&szFileName)[BARCODE_PATH_SIZE])
{
    // When the shell gives no folder location, the path stays empty here and ends up as the
    // relative folder and file names alone.
    szFileName[0] = 0;
    LPITEMIDLIST list = nullptr;
    if (SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_LOCAL_APPDATA, &list))) {
        SHGetPathFromIDListW(list, szFileName);
    }
    const int length = lstrlenW(szFileName);
    // A separator is added only when the folder does not already end in one, and never to an empty
    // path.
    if (length > 0 && szFileName[length - 1] != PATH_SEPARATOR[0]) {
        StringCchCatW(szFileName, BARCODE_PATH_SIZE, PATH_SEPARATOR);
    }
    StringCchCatW(szFileName, BARCODE_PATH_SIZE, BARCODE_FOLDER_NAME);
    StringCchCatW(szFileName, BARCODE_PATH_SIZE, PATH_SEPARATOR);
    StringCchCatW(szFileName, BARCODE_PATH_SIZE, BARCODE_FILE_NAME);
}

BOOL CQuorrindeskDlg::LookupBarcode()
{
    m_szPattern[0] = 0;

    WCHAR currentString[TEXT_BUFFER_SIZE];
    GetDlgItemTextW(IDC_BARCODE, currentString, TEXT_BUFFER_SIZE);

    WCHAR szFileName[BARCODE_PATH_SIZE];
    GetBarcodeFilePath(szFileName);
    // FALSE only when the list cannot be opened or is no regular file; a barcode absent from the
    // list still succeeds with an empty pattern, which SendPattern sends as PATTERN_NIL.
    if (!quorrindesk::FindProductPattern(szFileName, currentString, m_szPattern)) {
        WCHAR szMsg[MESSAGE_SIZE];
        StringCchPrintfW(szMsg, MESSAGE_SIZE, FILE_NOT_FOUND, szFileName);
        MessageBox(szMsg, nullptr, MB_OK);
        return FALSE;
    }

    // Cleared only after the list was read, so after a missing list the typed barcode stays for
    // another try.
    SetDlgItemTextW(IDC_BARCODE, u"");
    return TRUE;
}

void CQuorrindeskDlg::EncodeMorse(LPCWSTR text, WCHAR (&morseString)[PATTERN_BUFFER_SIZE])
{
    quorrindesk::EncodeMorse(text, morseString);
}
