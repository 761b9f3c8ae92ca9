// The stream a document reads itself from or writes itself to.
#pragma once

class CFile;

class CArchive {
public:
    enum Mode { load = 0, store = 1 };
    CArchive(CFile* pFile, Mode nMode) : m_pFile(pFile), m_nMode(nMode) {}

    bool IsStoring() const { return m_nMode == store; }
    bool IsLoading() const { return m_nMode == load; }
    CFile* GetFile() const { return m_pFile; }

private:
    CFile* m_pFile;
    Mode m_nMode;
};
