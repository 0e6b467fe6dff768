#pragma once
// What puts the local publisher's advertisements on screen. The publisher decides what shows
// and for how long; an overlay only draws it (reading the publisher's countdown) and passes
// the player's close control back to LocalPublisher::Close. Headless runs may have none.
namespace engine {

class AdOverlay {
 public:
  virtual ~AdOverlay() = default;

  // An advertisement starts or ends; one panel serves both kinds.
  virtual void ShowPanel() = 0;
  virtual void HidePanel() = 0;
  // The countdown moved; called once a frame while the panel shows, and when it starts.
  virtual void RefreshPanel() = 0;
  virtual void ShowBanner() = 0;

  // False once what was shown has been removed from under the overlay (its scene unloaded).
  virtual bool PanelPresent() const = 0;
  virtual bool BannerPresent() const = 0;
};

}  // namespace engine
