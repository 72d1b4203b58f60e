// The yardstick for the calculator's start-up: a bare Qt Widgets program that maps a borderless
// 244 x 415 window showing one painted picture and two labels, and nothing else.
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QWidget>

namespace {

class Picture : public QWidget
{
  public:
    Picture() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) { setFixedSize(244, 415); }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(42, 44, 49));
        p.fillRect(QRect(23, 44, 200, 51), QColor(107, 131, 107)); // where the measurement looks
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    Picture window;
    auto* y = new QLabel(QStringLiteral("Y: 0.000000000"), &window);
    auto* x = new QLabel(QStringLiteral("X: 0.000000000"), &window);
    y->setGeometry(24, 52, 190, 21);
    x->setGeometry(24, 72, 190, 21);
    window.move(517, 169);
    window.show();
    return application.exec();
}
