#pragma once
// The built-in preview of a finished document: pages, zoom, print, save.

#include "output/officedocument.h"

#include <QWidget>
#include <memory>

class QLabel;
class QScrollArea;
class QToolButton;

namespace pavrel {

class QtOutputPort;

// Language lines of the window.
namespace previewtext {
inline constexpr int Title = 1440;    // "Предварительный просмотр"
inline constexpr int Previous = 1441; // "Предыдущая страница"
inline constexpr int Next = 1442;     // "Следующая страница"
inline constexpr int Page = 1443;     // "Страница"
inline constexpr int Of = 1444;       // "из"
inline constexpr int ZoomIn = 1445;   // "Увеличить"
inline constexpr int ZoomOut = 1446;  // "Уменьшить"
inline constexpr int FitWidth = 1447; // "По ширине страницы"
inline constexpr int Print = 1448;    // "Печать"
inline constexpr int Save = 1449;     // "Сохранить"
inline constexpr int SavePdf = 1450;  // "Сохранить в PDF"
inline constexpr int Close = 1451;    // "Закрыть"
} // namespace previewtext

class PreviewWindow : public QWidget
{
    Q_OBJECT
public:
    PreviewWindow(std::shared_ptr<const OfficeDocument> document, const QString& title, QtOutputPort& port,
                  QWidget* parent = nullptr);

    int currentPage() const { return m_page; } // 0-based
    int pageCount() const { return m_document->pageCount(); }
    double zoom() const { return m_zoom; } // 1 = the page at its size on paper
    void showPage(int page);
    void setZoom(double zoom);
    void fitWidth();

    void printDocument();
    void saveNative();
    void savePdf();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    class PageView;
    QToolButton* tool(const char* name, int line, QWidget* parent);
    void updateState();
    bool saveAs(const QString& suffix, const QString& filterName);

    std::shared_ptr<const OfficeDocument> m_document;
    QString m_title;
    QtOutputPort& m_port;
    int m_page = 0;
    double m_zoom = 1;
    PageView* m_view = nullptr;
    QScrollArea* m_scroll = nullptr;
    QLabel* m_pageLabel = nullptr;
    QToolButton* m_prev = nullptr;
    QToolButton* m_next = nullptr;
};

} // namespace pavrel
