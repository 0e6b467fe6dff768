#pragma once
// The local publisher's advertisements on screen: a full-screen panel above every other UI
// with a countdown and a close control, and a banner strip along the bottom. Built from UI
// widgets in an overlay scene of their own, on first use; the window draws them like any UI.
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/platform/ad_overlay.h"

namespace engine {

class Button;
class Engine;
class LocalPublisher;
class Scene;
class SceneObject;
class Text;

class PublisherOverlay final : public AdOverlay {
 public:
  static constexpr int PanelSortingOrder = 32000;  // above every canvas of the game
  static constexpr int BannerSortingOrder = 31000;
  static constexpr const char* OverlayScene = "Publisher";  // build index -1: no game scene

  // Shows the publisher's advertisements from now on. Both must outlive the overlay.
  PublisherOverlay(Engine& engine, LocalPublisher& publisher);
  ~PublisherOverlay() override;
  PublisherOverlay(const PublisherOverlay&) = delete;
  PublisherOverlay& operator=(const PublisherOverlay&) = delete;

  void ShowPanel() override;
  void HidePanel() override;
  void RefreshPanel() override;
  void ShowBanner() override;
  bool PanelPresent() const override;
  bool BannerPresent() const override;

  // For the bot and tests: null until first shown.
  SceneObject* Panel() const { return panel_.Get(); }
  Button* CloseButton() const { return closeButton_.Get(); }
  SceneObject* Banner() const { return banner_.Get(); }

 private:
  Scene& Overlay();
  void BuildPanel();
  void BuildBanner();

  Engine& engine_;
  LocalPublisher& publisher_;
  Ref<SceneObject> panel_;
  Ref<SceneObject> banner_;
  Ref<Text> countdown_;
  Ref<Text> closeLabel_;
  Ref<Button> closeButton_;
  Subscription closeClick_;
};

}  // namespace engine
